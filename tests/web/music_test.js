// The page's MIDI reader: times from ticks through tempo changes, ticks
// from times for seeks, tracks merged in time order, running status, and
// files it must refuse.
'use strict';
const assert = require('assert');
const fs = require('fs');
const path = require('path');

const source = fs.readFileSync(path.join(__dirname, '../../web/music.js'), 'utf8');
const ValdrinMusic = new Function(`${source}; return ValdrinMusic;`)();

// A file from its tracks' bytes, 96 ticks to the quarter note.
function midi(format, tracks, division = 96) {
  const header = [0x4d, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, format, 0, tracks.length, division >> 8, division & 0xff];
  const body = tracks.flatMap((t) => [0x4d, 0x54, 0x72, 0x6b, 0, 0, t.length >> 8, t.length & 0xff, ...t]);
  return new Uint8Array([...header, ...body]);
}
const END = [0x00, 0xff, 0x2f, 0x00];
const TEMPO_120 = [0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20];  // 500000 us a quarter
const TEMPO_60 = [0xff, 0x51, 0x03, 0x0f, 0x42, 0x40];         // 1000000 us a quarter

const cases = [
  {
    name: 'a quarter note at the default tempo lasts half a second',
    file: midi(0, [[0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, ...END]]),
    events: [[0, 0x90, 60, 100], [0.5, 0x80, 60, 0]],
  },
  {
    name: 'running status carries the last status on; velocity 0 stays as it is',
    file: midi(0, [[0x00, 0x91, 60, 100, 0x30, 62, 90, 0x30, 60, 0, ...END]]),
    events: [[0, 0x91, 60, 100], [0.25, 0x91, 62, 90], [0.5, 0x91, 60, 0]],
  },
  {
    name: 'a tempo change counts from its tick on',
    file: midi(0, [[...TEMPO_120, 0x60, ...TEMPO_60, 0x00, 0x90, 64, 80, 0x60, 0x80, 64, 0, ...END]]),
    events: [[0.5, 0x90, 64, 80], [1.5, 0x80, 64, 0]],
  },
  {
    name: 'tracks are merged in time order, the tempo track counting for all',
    file: midi(1, [
      [...TEMPO_120, 0x81, 0x40, ...TEMPO_60, ...END],                  // 60 bpm from tick 192
      [0x00, 0xc0, 5, 0x83, 0x00, 0x90, 67, 70, ...END],                // tick 384
      [0x81, 0x40, 0xb1, 7, 90, ...END],                                // tick 192
    ]),
    events: [[0, 0xc0, 5, 0], [1, 0xb1, 7, 90], [3, 0x90, 67, 70]],
  },
  {
    name: 'system exclusive and other meta events are passed over',
    file: midi(0, [[0x00, 0xf0, 0x03, 1, 2, 0xf7, 0x00, 0xff, 0x03, 0x02, 0x41, 0x42, 0x00, 0xe0, 0x00, 0x40, ...END]]),
    events: [[0, 0xe0, 0x00, 0x40]],
  },
];
for (const c of cases) {
  const song = ValdrinMusic.parse(c.file);
  const got = song.events.map((e) => [Number(e.seconds.toFixed(6)), e.status, e.data1, e.data2]);
  assert.deepStrictEqual(got, c.events, c.name);
}

// FluidSynth's player seeks by ticks: the tick at a point in seconds,
// through the tempo changes, and the file handed over as it is.
const seeks = [
  { name: 'the default tempo, with no tempo event', file: midi(0, [END]), at: [[0, 0], [0.5, 96], [1, 192]] },
  {
    name: 'half speed from tick 96 on',
    file: midi(0, [[...TEMPO_120, 0x60, ...TEMPO_60, ...END]]),
    at: [[0, 0], [0.25, 48], [0.5, 96], [1, 144], [1.5, 192]],
  },
  {
    name: 'a tempo on another track counts, at 480 ticks to the quarter',
    file: midi(1, [[0x00, ...TEMPO_60, ...END], [0x00, 0x90, 60, 100, ...END]], 480),
    at: [[0, 0], [1, 480], [2.5, 1200]],
  },
];
for (const c of seeks) {
  const song = ValdrinMusic.parse(c.file);
  assert.deepStrictEqual(c.at.map(([s]) => ValdrinMusic.tickAt(song, s)), c.at.map(([, t]) => t), c.name);
  assert.deepStrictEqual(song.bytes, c.file, `${c.name}: the file handed on`);
}

const refused = [
  ['not a MIDI file', new Uint8Array([0x52, 0x49, 0x46, 0x46, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0])],
  ['SMPTE time', midi(0, [END], 0xe728)],
  ['a data byte with no status before it', midi(0, [[0x00, 0x40, 0x40, ...END]])],
  ['a track header missing', midi(0, [END]).map((b, i) => (i === 14 ? 0x58 : b))],
];
for (const [name, file] of refused)
  assert.throws(() => ValdrinMusic.parse(file), Error, name);

// The game's own songs read whole, every event in time order within the song.
for (const file of ['Explode.mid', 'oldfield.mid']) {
  const song = ValdrinMusic.parse(new Uint8Array(fs.readFileSync(path.join(__dirname, '../../assets/files', file))));
  assert.ok(song.events.length > 1000, `${file}: ${song.events.length} events`);
  assert.ok(song.events.every((e, i) => i === 0 || e.seconds >= song.events[i - 1].seconds), `${file}: out of order`);
  assert.ok(song.events.every((e) => e.data1 <= 0x7f && e.data2 <= 0x7f), `${file}: a status read as data`);
  assert.ok(Number.isFinite(song.length) && song.length >= song.events[song.events.length - 1].seconds, file);
}
// The pool of FluidSynth synthesisers, on a stand-in whose player resets
// when the test says: every synthesiser renders, sounding or not, so one
// given back is taken again, even before its reset is done, and a second
// one is made only for two songs at once.
async function pool() {
  const made = [];
  const resets = [];
  globalThis.JSSynth = {
    AudioWorkletNodeSynthesizer: class {
      constructor() { made.push(this); }
      init() {}
      createAudioNode() { return { connect() {} }; }
      loadSFont() { return Promise.resolve(); }
      stopPlayer() {}
      midiAllSoundsOff() {}
      resetPlayer() { return new Promise((resolve) => resets.push(resolve)); }
    },
  };
  const synths = new ValdrinMusic.Pool({ sampleRate: 48000 }, {}, new ArrayBuffer(4));
  const first = await synths.take();
  synths.give(first);
  const again = synths.take();
  resets.shift()();
  assert.strictEqual(await again, first, 'the synthesiser being reset is taken again');
  const second = await synths.take();
  assert.notStrictEqual(second, first, 'two songs at once have one each');
  assert.strictEqual(made.length, 2, 'synthesisers made');
  delete globalThis.JSSynth;
}

pool().then(() => console.log('the page reads MIDI files as it should, and keeps no synthesiser idle beside another'));
