// node read-three.mjs FILE: what three.js's GLTFLoader makes of FILE, as JSON
// on stdout: each animation's name, duration, tracks and the morph target
// the first mesh shows once the animation has played once (LoopOnce, clamped
// when finished, as a one-shot clip is played), and each mesh's
// name, morph target names, whether it has a texture, and for every morph
// target set alone to 1 the positions of the triangle corners in index
// order, as three.js computes them (Mesh.getVertexPosition) and the node's
// transform places them (a quantised file's node brings its integers back).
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
gltf.scene.updateMatrixWorld(true);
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
            object.getVertexPosition(index.getX(i), position).applyMatrix4(object.matrixWorld);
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
// The target of the largest influence, and that influence.
function shownTarget(mesh) {
    const influences = mesh.morphTargetInfluences;
    let target = 0;
    for (let i = 1; i < influences.length; ++i) {
        if (influences[i] > influences[target])
            target = i;
    }
    return { target, weight: influences[target] };
}

let firstMesh = null;
gltf.scene.traverse((object) => { if (object.isMesh && !firstMesh) firstMesh = object; });
function endOfPlayingOnce(clip) {
    const mixer = new THREE.AnimationMixer(gltf.scene);
    const action = mixer.clipAction(clip);
    action.setLoop(THREE.LoopOnce, 1);
    action.clampWhenFinished = true;
    action.play();
    for (let t = 0; t < clip.duration + 1; t += 0.05)
        mixer.update(0.05);
    const shown = shownTarget(firstMesh);
    mixer.stopAllAction();
    return shown;
}

process.stdout.write(JSON.stringify({
    animations: gltf.animations.map((a) => ({
        name: a.name, duration: a.duration, tracks: a.tracks.map((t) => t.name), endedOn: endOfPlayingOnce(a),
    })),
    meshes,
}));
