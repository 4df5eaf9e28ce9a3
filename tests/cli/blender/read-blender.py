# blender -b --factory-startup --python read-blender.py -- FILE OUT: what
# Blender's glTF importer makes of FILE, as JSON in OUT: each mesh object's
# name, shape key names, the bounds of its vertices and of each shape key's
# (in the world, as the object's transform places them: Blender's axes, Z
# up, -Y the front), the actions' names with their frame ranges, and the
# material variants.
import json
import sys

import bpy
import numpy

# Blender 3.4's importer still names numpy.bool, which numpy 1.24 removed.
if "bool" not in numpy.__dict__:
    numpy.bool = bool

file, out = sys.argv[sys.argv.index("--") + 1:]
bpy.ops.wm.read_factory_settings(use_empty=True)
bpy.ops.import_scene.gltf(filepath=file)

objects = []
for obj in bpy.context.scene.objects:
    if obj.type != "MESH":
        continue
    keys = obj.data.shape_keys
    world = obj.matrix_world
    coordinates = [world @ v.co for v in obj.data.vertices]

    def bounds(points):
        return [[min(c[axis] for c in points) for axis in range(3)],
                [max(c[axis] for c in points) for axis in range(3)]]

    objects.append({
        "name": obj.name,
        "shapeKeys": [key.name for key in keys.key_blocks] if keys else [],
        "min": bounds(coordinates)[0],
        "max": bounds(coordinates)[1],
        "keyBounds": [bounds([world @ point.co for point in key.data]) for key in keys.key_blocks] if keys else [],
    })
variants = getattr(bpy.context.scene, "gltf2_KHR_materials_variants_variants", None)
with open(out, "w") as stream:
    json.dump({
        "objects": objects,
        "actions": [{"name": a.name, "frames": list(a.frame_range)} for a in bpy.data.actions],
        "variants": [v.name for v in variants] if variants is not None else None,
    }, stream)
