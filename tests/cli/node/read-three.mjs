// node read-three.mjs FILE: what three.js's GLTFLoader makes of FILE, as JSON
// on stdout: each animation's name, duration and tracks, and each mesh's
// name, morph target names, whether it has a texture, and for every morph
// target set alone to 1 the positions of the triangle corners in index
// order, as three.js computes them (Mesh.getVertexPosition).
import fs from 'fs';

// GLTFLoader reads images through the browser's image decoding; under node
// the decoding is a stand-in that only takes the bytes.
globalThis.self = globalThis;
globalThis.createImageBitmap = async (blob) => ({ width: 1, height: 1, bytes: (await blob.arrayBuffer()).byteLength, close() {} });

const THREE = await import('three');
const { GLTFLoader } = await import('three/examples/jsm/loaders/GLTFLoader.js');

const bytes = fs.readFileSync(process.argv[2]);
const gltf = await new GLTFLoader().parseAsync(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength), '');

const meshes = [];
gltf.scene.traverse((object) => {
    if (!object.isMesh)
        return;
    const index = object.geometry.index;
    const position = new THREE.Vector3();
    const frames = [];
    for (let target = 0; target < object.morphTargetInfluences.length; ++target) {
        object.morphTargetInfluences.fill(0);
        object.morphTargetInfluences[target] = 1;
        const corners = [];
        for (let i = 0; i < index.count; ++i) {
            object.getVertexPosition(index.getX(i), position);
            corners.push(position.x, position.y, position.z);
        }
        frames.push(corners);
    }
    meshes.push({
        name: object.name,
        targetNames: Object.keys(object.morphTargetDictionary),
        textured: object.material.map !== null && object.material.map !== undefined,
        frames,
    });
});
process.stdout.write(JSON.stringify({
    animations: gltf.animations.map((a) => ({ name: a.name, duration: a.duration, tracks: a.tracks.map((t) => t.name) })),
    meshes,
}));
