// The browser's key numbers against the engine's Key enumeration: the page hands the game a
// number per key, and a number that drifts from the enumeration presses the wrong key. Runs on
// node alone (no browser): the backend's script is loaded with a stand-in for Emscripten's
// library merge.
//   node keys-test.mjs ENGINE_DIR
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';

const engineDir = process.argv[2];
const header = fs.readFileSync(path.join(engineDir, 'input/Input.h'), 'utf8');
const body = header.match(/enum class Key \{([^}]*)\}/)[1];
const names = body.split(',').map((s) => s.trim()).filter((s) => s);
const number = (name) => names.indexOf(name);

let library = null;
const context = { mergeInto: (_, lib) => { library = lib; }, LibraryManager: { library: {} } };
vm.runInNewContext(fs.readFileSync(path.join(engineDir, 'backend/web/mappora_web.js'), 'utf8'), context);
const keyCode = library.$MP.keyCode;

const cases = [
  ['Escape', 'Escape'], ['GoBack', 'Escape'], ['Backspace', 'Backspace'], ['Enter', 'Enter'], [' ', 'Space'],
  ['Tab', 'Tab'], ['ArrowLeft', 'Left'], ['ArrowRight', 'Right'], ['ArrowUp', 'Up'], ['ArrowDown', 'Down'],
  ['PageUp', 'PageUp'], ['PageDown', 'PageDown'], ['a', 'A'], ['Z', 'Z'], ['0', 'Num0'], ['9', 'Num9'],
];
let failed = 0;
for (const [key, want] of cases) {
  const got = keyCode(key), expected = number(want);
  if (expected < 1 || got !== expected) {
    console.error(`key "${key}": the page sends ${got}, the engine's ${want} is ${expected}`);
    failed++;
  }
}
if (keyCode('F13') !== 0) { console.error('an unknown key is sent as a key'); failed++; }
console.log(failed ? `${failed} key(s) wrong` : `${cases.length} keys agree`);
process.exit(failed ? 1 : 0);
