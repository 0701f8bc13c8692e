# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""Number formatting, the JSON writer and the scene-data builders."""

import json

from .geometry import deg


def n3(x):
    r = round(float(x), 3)
    if r == 0:
        return 0
    return int(r) if r == int(r) else r


def v3(p):
    return [n3(p[0]), n3(p[1]), n3(p[2])]


def rot(h):
    return [0, n3(round(deg(h), 2)), 0]


def dump(value, indent=0, width=118):
    flat = json.dumps(value, separators=(", ", ": "), ensure_ascii=False)
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        def flat_value(v):
            return not isinstance(v, (dict, list)) or (isinstance(v, list) and all(
                not isinstance(x, (dict, list)) for x in v) and len(json.dumps(v)) < width // 2)
        if all(flat_value(v) for v in value.values()):
            # A record of plain values: its pairs packed onto as few lines as fit.
            lines, line = [], "{"
            for k, v in value.items():
                piece = json.dumps(k, ensure_ascii=False) + ": " + json.dumps(v, separators=(", ", ": "),
                                                                              ensure_ascii=False)
                if line != "{" and indent + len(line) + len(piece) + 3 > width:
                    lines.append(line + ",")
                    line = " " * (indent + 1) + piece
                else:
                    line = line + piece if line == "{" else line + ", " + piece
            lines.append(line + "}")
            return "\n".join(lines)
        lines = [pad + json.dumps(k, ensure_ascii=False) + ": " + dump(v, indent + 2, width) for k, v in value.items()]
        return "{\n" + ",\n".join(lines) + "\n" + " " * indent + "}"
    small = all(not isinstance(v, (dict, list)) or (isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v))
                for v in value)
    if small:  # numbers and points: as many to a line as fit
        lines, line = [], ""
        for v in value:
            piece = json.dumps(v, separators=(", ", ": "), ensure_ascii=False)
            if line and len(pad) + len(line) + len(piece) + 2 > width:
                lines.append(line + ",")
                line = piece
            else:
                line = piece if not line else line + ", " + piece
        lines.append(line)
        return "[\n" + "\n".join(pad + ln for ln in lines) + "\n" + " " * indent + "]"
    return "[\n" + ",\n".join(pad + dump(v, indent + 2, width) for v in value) + "\n" + " " * indent + "]"


# ---- scene data builders ---------------------------------------------------------------

def obj(name, position=None, rotation=None, scale=None, tag=None, active=None, components=None, children=None,
        template=None, comment=None):
    o = {}
    if template:
        o["template"] = template
    if name is not None:
        o["name"] = name
    if comment:
        o["comment"] = comment
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = v3(position)
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


def mesh(shape, size, offset=(0, 0, 0), color="#ffffff"):
    c = {"type": "MeshRenderer", "primitive": shape, "size": v3(size)}
    if any(offset):
        c["offset"] = v3(offset)
    c["color"] = color
    return c


def collider_box(size, center, trigger):
    return comp("BoxCollider", isTrigger=trigger, center=v3(center), size=v3(size))
