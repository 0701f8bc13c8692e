# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""Vector helpers and the engine's path curve."""

import bisect
import math


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def length(a):
    return math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])


def heading_of(v):
    """Heading in radians about +y of a direction: 0 is +z, pi/2 is +x."""
    return math.atan2(v[0], v[2])


def forward(h):
    return (math.sin(h), 0.0, math.cos(h))


def right(h):
    return (math.cos(h), 0.0, -math.sin(h))


def rotate_y(p, a):
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


def deg(h):
    """Heading in degrees, in (-180, 180]."""
    d = math.degrees(h) % 360.0
    return d - 360.0 if d > 180.0 else d


def seg_distance_2d(p, a, b):
    ax, az, bx, bz, px, pz = a[0], a[2], b[0], b[2], p[0], p[2]
    dx, dz = bx - ax, bz - az
    l2 = dx * dx + dz * dz
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / l2))
    qx, qz = ax + t * dx - px, az + t * dz - pz
    return math.sqrt(qx * qx + qz * qz)


# ---- the engine's path curve: centripetal Catmull-Rom, measured by arc length -----------

class Spline:
    """The same curve the engine builds from a Path's points, so that things placed
    at a distance along it land where the train will be."""

    def __init__(self, points):
        pts = []
        for p in points:
            if not pts or length(sub(p, pts[-1])) >= 1e-4:
                pts.append(p)
        self.spans = []
        n = len(pts)
        for i in range(n - 1):
            p1, p2 = pts[i], pts[i + 1]
            p0 = pts[i - 1] if i > 0 else sub(mul(p1, 2), p2)
            p3 = pts[i + 2] if i + 2 < n else sub(mul(p2, 2), p1)
            t01 = max(math.sqrt(length(sub(p1, p0))), 1e-4)
            t12 = max(math.sqrt(length(sub(p2, p1))), 1e-4)
            t23 = max(math.sqrt(length(sub(p3, p2))), 1e-4)
            m1 = mul(add(sub(mul(sub(p1, p0), 1 / t01), mul(sub(p2, p0), 1 / (t01 + t12))), mul(sub(p2, p1), 1 / t12)), t12)
            m2 = mul(add(sub(mul(sub(p2, p1), 1 / t12), mul(sub(p3, p1), 1 / (t12 + t23))), mul(sub(p3, p2), 1 / t23)), t12)
            a = add(add(sub(mul(p1, 2), mul(p2, 2)), m1), m2)
            b = sub(sub(add(mul(p1, -3), mul(p2, 3)), mul(m1, 2)), m2)
            self.spans.append((a, b, m1, p1))
        self.dist = [0.0]
        self.entry = []  # (span, u0, u1) per table interval
        self.span_start = []
        total = 0.0
        for i, s in enumerate(self.spans):
            chord = length(sub(self._pos(s, 1.0), s[3]))
            samples = min(max(math.ceil(chord * 0.5), 16), 512)
            self.span_start.append(total)
            for k in range(samples):
                u0, u1 = k / samples, (k + 1) / samples
                total += self._arc(s, u0, u1)
                self.dist.append(total)
                self.entry.append((i, u0, u1))
        self.span_start.append(total)
        self.length = total

    @staticmethod
    def _pos(s, u):
        a, b, c, d = s
        return tuple(((a[j] * u + b[j]) * u + c[j]) * u + d[j] for j in range(3))

    @staticmethod
    def _vel(s, u):
        a, b, c, _ = s
        return tuple((3 * a[j] * u + 2 * b[j]) * u + c[j] for j in range(3))

    def _arc(self, s, u0, u1):
        node = 0.7745966692
        half, mid = 0.5 * (u1 - u0), 0.5 * (u0 + u1)
        return half * (5 * length(self._vel(s, mid - half * node)) + 8 * length(self._vel(s, mid))
                       + 5 * length(self._vel(s, mid + half * node))) / 9

    def _locate(self, d):
        d = max(0.0, min(self.length, d))
        k = min(max(bisect.bisect_right(self.dist, d) - 1, 0), len(self.entry) - 1)
        span, u0, u1 = self.entry[k]
        s0, s1 = self.dist[k], self.dist[k + 1]
        t = (d - s0) / (s1 - s0) if s1 > s0 else 0.0
        u = u0 + t * (u1 - u0)
        s = self.spans[span]
        for _ in range(3):
            v = length(self._vel(s, u))
            if v <= 1e-9:
                break
            u = max(u0, min(u1, u - (s0 + self._arc(s, u0, u) - d) / v))
        return s, u

    def point(self, d):
        s, u = self._locate(d)
        return self._pos(s, u)

    def tangent(self, d):
        s, u = self._locate(d)
        v = self._vel(s, u)
        n = length(v)
        return (0.0, 0.0, 1.0) if n <= 1e-9 else mul(v, 1 / n)

    def heading(self, d):
        return heading_of(self.tangent(d))

    def distance_of_point(self, index):
        """Arc length at control point `index` (the start of span `index`)."""
        return self.span_start[index]
