# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""The modules of tools/build_gameplay.py."""
