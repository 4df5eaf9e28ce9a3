// node validate.mjs FILE: the Khronos glTF-Validator's report of FILE as
// JSON on stdout: the numbers of errors, warnings, infos and hints, and the
// messages.
import fs from 'fs';
import validator from 'gltf-validator';

const file = process.argv[2];
const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
    maxIssues: 50,
    writeTimestamp: false,
});
const issues = report.issues;
process.stdout.write(JSON.stringify({
    errors: issues.numErrors,
    warnings: issues.numWarnings,
    infos: issues.numInfos,
    hints: issues.numHints,
    messages: issues.messages.map((m) => `${m.code} at ${m.pointer}: ${m.message}`),
}));
