// The page's side of the game: it loads the fonts, pictures and sounds,
// draws the frames the game hands it on the canvas, and gives the game the
// player's pointer, keys and time. The game itself is valdrin-game.wasm.
'use strict';

const Valdrin = (() => {
  const params = new URLSearchParams(location.search);
  const tracing = params.has('trace');
  const newGame = params.has('new');
  if (tracing) window.valdrinTrace = [];
  const storageKey = 'valdrin.session';

  const canvas = document.getElementById('surface');
  const ctx = canvas.getContext('2d');
  const measure = document.createElement('canvas').getContext('2d');
  const pictures = new Map();   // lower-case name -> { img } or { entries }
  const pointers = new Map();   // lower-case name -> { entries }
  const sounds = new Map();     // lower-case name -> { name, bytes, decoding, buffer, failed }
  const songs = new Map();      // lower-case name -> { song: a promise of the parsed song or null, failed }
  const ascents = new Map();
  let audio = null;
  let level = null;             // an AnalyserNode on all the page plays
  let gain = null;
  let held = false;             // the game paused: its sounds hold where they are
  let muted = false;
  const playing = new Map();    // sound id -> an Effect or a ValdrinMusic.Song
  let nextSound = 1;
  let timer = 0;
  let running = false;
  let gameScale = 1;
  const scaledPointers = new Map();  // "name@factor" -> [url, hot x, hot y]
  let pointerShown = '';

  // --- Loading -------------------------------------------------------------------
  async function fetchBytes(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status}`);
    return new Uint8Array(await response.arrayBuffer());
  }

  // Decoded away from the page's thread, and not held to its frames as an
  // image element's decode() is.
  function imageOf(blob) {
    return createImageBitmap(blob);
  }

  // The images of an icon or cursor file, each as a file of its own so that
  // the browser decodes the one we choose, and so that a pointer can be
  // shown from it.
  function iconEntries(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const type = view.getUint16(2, true);
    const count = view.getUint16(4, true);
    const entries = [];
    for (let i = 0; i < count; ++i) {
      const at = 6 + 16 * i;
      const w = bytes[at] || 256;
      const h = bytes[at + 1] || 256;
      const size = view.getUint32(at + 8, true);
      const offset = view.getUint32(at + 12, true);
      if (offset + size > bytes.length) continue;
      const data = bytes.subarray(offset, offset + size);
      const png = data[0] === 0x89 && data[1] === 0x50;
      const bits = type === 1 ? view.getUint16(at + 6, true)
        : png ? 32 : new DataView(data.buffer, data.byteOffset).getUint16(14, true);
      const one = new Uint8Array(22 + size);
      const out = new DataView(one.buffer);
      out.setUint16(2, 1, true);
      out.setUint16(4, 1, true);
      one.set(bytes.subarray(at, at + 16), 6);
      out.setUint16(6 + 4, 1, true);
      out.setUint16(6 + 6, bits, true);
      out.setUint32(6 + 12, 22, true);
      one.set(data, 22);
      const blob = new Blob([one], { type: 'image/x-icon' });
      entries.push(imageOf(blob).then((img) => ({ w, h, bits, img, url: URL.createObjectURL(blob),
        hotX: type === 2 ? view.getUint16(at + 4, true) : Math.floor(w / 2),
        hotY: type === 2 ? view.getUint16(at + 6, true) : Math.floor(h / 2) })));
    }
    return Promise.all(entries);
  }

  // That size if the file has it, else 32 x 32, else the largest; among
  // equals the one with the most colours (as the desktop chooses).
  function chooseEntry(entries, wantW, wantH) {
    const best = (match) => entries.filter(match).sort((a, b) => b.bits - a.bits)[0];
    return (wantW > 0 && wantH > 0 && best((e) => e.w === wantW && e.h === wantH))
      || best((e) => e.w === 32 && e.h === 32)
      || entries.slice().sort((a, b) => b.w * b.h - a.w * a.h || b.bits - a.bits)[0];
  }

  // The pictures come in one file: the length of its index,
  // the index ([[name, size], ...]), then the files one after another.
  async function unpack(url) {
    const buffer = (await fetchBytes(url)).buffer;
    const length = new DataView(buffer).getUint32(0, true);
    const index = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, length)));
    const files = new Map();
    let at = 4 + length;
    for (const [name, size] of index) {
      if (at + size > buffer.byteLength) throw new Error(`${url}: ${name} is cut short`);
      files.set(name, new Uint8Array(buffer, at, size));
      at += size;
    }
    return files;
  }

  // A picture from the pack, or a pointer file by its own name. One that is
  // missing or damaged is left out and said once: the game goes on without
  // it, as on the desktop.
  async function loadPicture(name, bytesOf, into) {
    const lower = name.toLowerCase();
    try {
      const bytes = await bytesOf(name);
      if (/\.(ico|cur)$/.test(lower)) {
        const entries = await iconEntries(bytes);
        if (entries.length) into.set(lower, { entries });
        else throw new Error('no picture in it');
      } else {
        into.set(lower, { img: await imageOf(new Blob([bytes])) });
      }
    } catch (e) {
      console.warn(`valdrin: cannot show ${name} (${e.message || e})`);
    }
  }

  async function loadFonts() {
    const faces = [
      ['ValdrinSans', 'LiberationSans-Regular.woff2', 'normal'],
      ['ValdrinSans', 'LiberationSans-Bold.woff2', 'bold'],
      ['ValdrinScript', 'DancingScript-Regular.woff2', 'normal'],
      ['ValdrinScript', 'DancingScript-Bold.woff2', 'bold'],
    ];
    await Promise.all(faces.map(async ([family, file, weight]) => {
      const face = new FontFace(family, `url(fonts/${file})`, { weight });
      document.fonts.add(await face.load());
    }));
  }

  // The sounds and songs load behind the game: a sound is decoded once the
  // page has an AudioContext, after the first frame or when the game asks
  // for it. A missing or damaged one says so once and stays silent.
  function loadSounds(files) {
    for (const name of files.sounds) {
      const bytes = fetch(`sounds/${name}`).then((r) => {
        if (!r.ok) throw new Error(`${r.status}`);
        return r.arrayBuffer();
      });
      bytes.catch(() => {});  // told when it is decoded
      sounds.set(name.toLowerCase(), { name, bytes, decoding: null, buffer: null, failed: false });
    }
    for (const name of files.music) {
      const entry = { failed: false };
      entry.song = fetchBytes(`sounds/${name}`).then(ValdrinMusic.parse).catch((e) => {
        entry.failed = true;
        console.log(`valdrin: cannot play ${name} (${e.message})`);
        return null;
      });
      songs.set(name.toLowerCase(), entry);
    }
    ValdrinMusic.fetchSoundfont();
  }

  // A sound's AudioBuffer, or null when it cannot be played.
  function decoded(entry) {
    if (!entry.decoding) {
      entry.decoding = entry.bytes.then((bytes) => audio.decodeAudioData(bytes)).then((buffer) => {
        entry.buffer = buffer;
        return buffer;
      }, () => {
        entry.failed = true;
        console.log(`valdrin: cannot play ${entry.name}`);
        return null;
      });
    }
    return entry.decoding;
  }

  // The game starts once what its first screens draw is in: the fonts,
  // pictures and pointers, which it asks for by name while it draws.
  const listed = fetch('files.json').then((r) => {
    if (!r.ok) throw new Error(`files.json: ${r.status}`);
    return r.json();
  });
  const drawable = Promise.all([
    loadFonts(),
    listed.then((files) => Promise.all(
      files.pointers.map((name) => loadPicture(name, (n) => fetchBytes(`pointers/${n}`), pointers)))),
    Promise.all([listed, unpack('pictures.pack')]).then(([files, packed]) => Promise.all(
      files.pictures.map((name) => loadPicture(name, async (n) => {
        if (!packed.has(n)) throw new Error('not in pictures.pack');
        return packed.get(n);
      }, pictures)))),
  ]);
  // Started once the pictures are in, not to hold them up.
  Promise.all([listed, drawable]).then(([files]) => loadSounds(files), () => {});

  const wasmReady = new Promise((resolve, reject) => {
    window.Module = {
      onRuntimeInitialized: resolve,
      print: (line) => console.log(line),
      printErr: (line) => console.log(line),
      // The page began compiling the wasm before this script ran.
      instantiateWasm(imports, receive) {
        window.valdrinWasm.then((module) => WebAssembly.instantiate(module, imports))
          .then((instance) => receive(instance), reject);
        return {};
      },
    };
  });
  const ready = Promise.all([drawable, wasmReady]);

  // --- Drawing ---------------------------------------------------------------------
  function ascent(font) {
    if (!ascents.has(font)) {
      measure.font = font;
      const m = measure.measureText('Hg');
      ascents.set(font, [m.fontBoundingBoxAscent, m.fontBoundingBoxDescent]);
    }
    return ascents.get(font);
  }

  function fillRect(x, y, w, h, color) {
    if (w <= 0 || h <= 0) return;
    ctx.fillStyle = color;
    ctx.fillRect(x, y, w, h);
  }

  function line(x1, y1, x2, y2, color, width) {
    const n = Math.max(Math.abs(x2 - x1), Math.abs(y2 - y1));
    if (x1 === x2 || y1 === y2) {
      fillRect(Math.min(x1, x2), Math.min(y1, y2), Math.abs(x2 - x1) + width, Math.abs(y2 - y1) + width, color);
      return;
    }
    ctx.fillStyle = color;
    for (let t = 0; t <= n; ++t)
      ctx.fillRect(Math.round(x1 + (x2 - x1) * t / n), Math.round(y1 + (y2 - y1) * t / n), width, width);
  }

  function dotted(x, y, w, h, color) {
    ctx.fillStyle = color;
    for (let i = 0; i < w; i += 2) { ctx.fillRect(x + i, y, 1, 1); ctx.fillRect(x + i, y + h - 1, 1, 1); }
    for (let i = 0; i < h; i += 2) { ctx.fillRect(x, y + i, 1, 1); ctx.fillRect(x + w - 1, y + i, 1, 1); }
  }

  function pictureImage(asset, wantW, wantH) {
    const found = pictures.get(asset.toLowerCase()) || pointers.get(asset.toLowerCase());
    if (!found) return null;
    return found.img || chooseEntry(found.entries, wantW, wantH).img;
  }

  // One display list, in its window's pixels; `w` x `h` is the client area.
  function run(list, w, h) {
    ctx.save();
    for (const c of list) {
      switch (c[0]) {
      case 'K': fillRect(0, 0, w, h, c[1]); break;
      case 'F': fillRect(c[1], c[2], c[3], c[4], c[5]); break;
      case 'B': {
        const [, x, y, bw, bh, tl, br, width] = c;
        fillRect(x, y, bw, width, tl);
        fillRect(x, y, width, bh, tl);
        fillRect(x, y + bh - width, bw, width, br);
        fillRect(x + bw - width, y, width, bh, br);
        break;
      }
      case 'L': line(c[1], c[2], c[3], c[4], c[5], c[6]); break;
      case 'T': {
        const [, font, text, color, x, y, cx, cy, cw, ch] = c;
        ctx.save();
        ctx.beginPath();
        ctx.rect(cx, cy, cw, ch);
        ctx.clip();
        ctx.font = font;
        ctx.fillStyle = color;
        ctx.textBaseline = 'alphabetic';
        ctx.fillText(text, x, y + ascent(font)[0]);
        ctx.restore();
        break;
      }
      case 'P': {
        const img = pictureImage(c[1], c[2], c[3]);
        if (img && c[6] > 0 && c[7] > 0) ctx.drawImage(img, c[4], c[5], c[6], c[7]);
        break;
      }
      case 'D': dotted(c[1], c[2], c[3], c[4], c[5]); break;
      case 'C':
        ctx.restore();
        ctx.save();
        ctx.beginPath();
        ctx.rect(c[1], c[2], c[3], c[4]);
        ctx.clip();
        break;
      case 'c': ctx.restore(); ctx.save(); break;
      }
    }
    ctx.restore();
  }

  function draw(text) {
    const frame = JSON.parse(text);
    if (canvas.width !== frame.w || canvas.height !== frame.h) {
      canvas.width = frame.w;
      canvas.height = frame.h;
      fit();
    }
    ctx.imageSmoothingEnabled = false;
    fillRect(0, 0, frame.w, frame.h, '#008080');
    for (const w of frame.windows) {
      run(w.frame, frame.w, frame.h);
      const [x, y, cw, ch] = w.client;
      ctx.save();
      ctx.translate(x, y);
      ctx.beginPath();
      ctx.rect(0, 0, cw, ch);
      ctx.clip();
      run(w.list, cw, ch);
      ctx.restore();
    }
    run(frame.banner, frame.w, frame.h);
  }

  // The surface as large as the page allows, its aspect kept: by a whole
  // number when it fits, so that it stays sharp.
  function fit() {
    if (!canvas.width) return;
    const stage = document.getElementById('stage');
    // In the screen's own pixels, which a high-density screen has more of.
    const dpr = window.devicePixelRatio || 1;
    const k = Math.min(stage.clientWidth * dpr / canvas.width, stage.clientHeight * dpr / canvas.height);
    const s = k >= 1 ? Math.floor(k) : k;
    canvas.style.width = `${canvas.width * s / dpr}px`;
    canvas.style.height = `${canvas.height * s / dpr}px`;
    showPointer();
  }

  // The pointer as large as the game looks, by whole numbers, its hot spot
  // with it; browsers take pointers up to 128 pixels.
  function showPointer() {
    const found = pointerShown && (pointers.get(pointerShown.toLowerCase()) || pictures.get(pointerShown.toLowerCase()));
    const e = found && found.entries && chooseEntry(found.entries, 32, 32);
    if (!e) {
      canvas.style.cursor = 'default';
      return;
    }
    const shown = canvas.width ? canvas.clientWidth / canvas.width : 1;
    const factor = Math.max(1, Math.min(Math.floor(128 / Math.max(e.w, e.h)), Math.round(gameScale * shown)));
    const key = `${pointerShown.toLowerCase()}@${factor}`;
    if (!scaledPointers.has(key)) {
      if (factor === 1) {
        scaledPointers.set(key, [e.url, e.hotX, e.hotY]);
      } else {
        const grown = document.createElement('canvas');
        grown.width = e.w * factor;
        grown.height = e.h * factor;
        const g = grown.getContext('2d', { willReadFrequently: true });
        g.imageSmoothingEnabled = false;
        g.drawImage(e.img, 0, 0, grown.width, grown.height);
        scaledPointers.set(key, [grown.toDataURL(), e.hotX * factor, e.hotY * factor]);
      }
    }
    const [url, x, y] = scaledPointers.get(key);
    canvas.style.cursor = `url(${url}) ${x} ${y}, default`;
  }

  // --- Time ---------------------------------------------------------------------------
  function schedule(wait) {
    clearTimeout(timer);
    timer = 0;
    if (wait === -2) return ended();
    if (wait >= 0) timer = setTimeout(step, wait);
  }

  function step() {
    if (running) schedule(Module._valdrin_step());
  }

  function ended() {
    running = false;
    canvas.hidden = true;
    document.getElementById('ended').hidden = false;
  }

  // --- Input ---------------------------------------------------------------------------
  function surfacePoint(e) {
    const r = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * canvas.width / r.width),
      Math.floor((e.clientY - r.top) * canvas.height / r.height)];
  }

  // Pointer events say nothing of double clicks: a second press soon and
  // near the first is one, as the desktop counts them.
  let lastPress = { t: -1e9, x: 0, y: 0, clicks: 0 };

  function pointer(what, e) {
    if (!running) return;
    const [x, y] = surfacePoint(e);
    let clicks = 1;
    if (what === 0) {
      const near = Math.abs(x - lastPress.x) <= 4 && Math.abs(y - lastPress.y) <= 4;
      clicks = lastPress.clicks === 1 && near && e.timeStamp - lastPress.t < 500 ? 2 : 1;
      lastPress = { t: e.timeStamp, x, y, clicks };
    }
    Module._valdrin_pointer(what, x, y, e.shiftKey ? 1 : 0, clicks);
    step();
  }

  canvas.addEventListener('pointerdown', (e) => {
    if (e.button !== 0) return;
    canvas.setPointerCapture(e.pointerId);
    canvas.focus();
    // A finger has no pointer that moved there first.
    if (e.pointerType !== 'mouse') pointer(2, e);
    pointer(0, e);
    e.preventDefault();
  });
  canvas.addEventListener('pointerup', (e) => { if (e.button === 0) pointer(1, e); });
  canvas.addEventListener('pointermove', (e) => pointer(2, e));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  // Hidden, the page pauses the game; shown again, the game goes on.
  document.addEventListener('visibilitychange', () => {
    if (!running) return;
    Module._valdrin_hidden(document.hidden ? 1 : 0);
    step();
  });

  // In the order of the game's keys; Pause is its own.
  const keys = ['Enter', 'Escape', 'Tab', ' ', 'Backspace', 'Delete', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'Insert'];
  // Ctrl+C, Ctrl+X and Ctrl+V are left to the browser, whose copy, cut and
  // paste events below carry the system's clipboard.
  const ctrlKeys = ['a', 'c', 'v', 'x'];
  const clipboardKeys = ['c', 'v', 'x'];

  document.addEventListener('keydown', (e) => {
    if (e.key === 'F11' || (e.key === 'Enter' && e.altKey)) {
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
      return;
    }
    if (!running) return;
    const ctrl = e.ctrlKey || e.metaKey;
    if (ctrl && !e.altKey && clipboardKeys.includes(e.key.toLowerCase())) return;
    let code = keys.indexOf(e.key === 'NumpadEnter' ? 'Enter' : e.key);
    if (code < 0 && ctrl && ctrlKeys.includes(e.key.toLowerCase())) code = 11 + ctrlKeys.indexOf(e.key.toLowerCase());
    if (code < 0 && e.key === 'Pause') code = 15;
    if (code >= 0) {
      Module._valdrin_key(code, e.shiftKey ? 1 : 0, ctrl ? 1 : 0, e.repeat ? 1 : 0);
    } else if ([...e.key].length === 1 && !ctrl && !e.altKey) {
      if (e.repeat && /^[pm]$/i.test(e.key)) return;
      Module.ccall('valdrin_text', null, ['string'], [e.key]);
    } else {
      return;
    }
    e.preventDefault();
    step();
  });

  function copyOut(e, code) {
    if (!running) return;
    const copied = Module._valdrin_copy(code);
    if (copied) {
      e.clipboardData.setData('text/plain', Module.UTF8ToString(copied));
      e.preventDefault();
    }
    step();
  }
  document.addEventListener('copy', (e) => copyOut(e, 12));
  document.addEventListener('cut', (e) => copyOut(e, 14));
  document.addEventListener('paste', (e) => {
    if (!running) return;
    e.preventDefault();
    Module.ccall('valdrin_paste', null, ['string'], [e.clipboardData.getData('text/plain')]);
    step();
  });

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(() => {});
  }
  document.getElementById('full-screen').addEventListener('click', toggleFullScreen);
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);

  // --- Sound ---------------------------------------------------------------------------
  // A sound effect, played once from its start or from where a kept game
  // had it. One played before it is decoded starts when it is, where it
  // would be by then, in step with the game's pictures; one already over
  // by then is not heard.
  class Effect {
    constructor(entry) { this.entry = entry; this.offset = 0; this.start = null; this.source = null; this.run = 0; }
    seek(seconds) { if (this.start === null) this.offset = seconds; }
    position() {
      if (this.start === null) return this.offset;
      const length = this.entry.buffer ? this.entry.buffer.duration : Infinity;
      return Math.min(length, Math.max(0, audio.currentTime - this.start));
    }
    play() {
      this.stop();
      this.start = audio.currentTime - this.offset;
      const run = ++this.run;
      decoded(this.entry).then((buffer) => {
        if (!buffer || run !== this.run) return;
        const at = this.position();
        if (at >= buffer.duration) return;
        this.source = audio.createBufferSource();
        this.source.buffer = buffer;
        this.source.connect(gain);
        this.source.start(0, at);
      });
    }
    stop() {
      ++this.run;
      if (this.source) this.source.stop();
      this.source = null;
      if (this.start !== null) this.offset = this.position();
      this.start = null;
    }
  }

  // Made when the game first asks for a sound or once the first frame is
  // on the screen, whichever comes first: making it can take a while, and
  // the click on Click to play has already let the page sound.
  function startAudio() {
    if (audio) return;
    audio = new AudioContext();
    gain = audio.createGain();
    gain.gain.value = muted ? 0 : 1;
    gain.connect(audio.destination);
    // What the page's test listens to.
    level = audio.createAnalyser();
    gain.connect(level);
    if (held) audio.suspend().catch(() => {});
  }

  // Once the first frame is on the screen: the songs' synthesiser and every
  // sound made ready, so that they need not wait when the game asks.
  function warmAudio() {
    startAudio();
    ValdrinMusic.start(audio, gain);
    Promise.all([listed, drawable]).then(() => {
      for (const entry of sounds.values()) decoded(entry);
    }, () => {});
  }

  // --- Starting ------------------------------------------------------------------------
  const play = document.getElementById('play');
  ready.then(() => {
    play.textContent = 'Click to play';
    play.disabled = false;
  }, (e) => {
    const problem = document.getElementById('problem');
    problem.textContent = `The game cannot be loaded (${e.message}).`;
    problem.hidden = false;
    play.textContent = 'Not loaded';
  });

  play.addEventListener('click', () => {
    play.disabled = true;
    document.getElementById('welcome').hidden = true;
    canvas.hidden = false;
    canvas.tabIndex = 0;
    // Drawn at the largest scale in quarters that fits the page, up to 4,
    // as the desktop picks one: text drawn at its size, pictures grown by
    // repeating pixels, so that it stays sharp.
    const stage = document.getElementById('stage');
    const w1 = Module._valdrin_surface_width(1);
    const h1 = Module._valdrin_surface_height(1);
    const dpr = window.devicePixelRatio || 1;
    const fits = Math.min(stage.clientWidth * dpr / w1, stage.clientHeight * dpr / h1);
    gameScale = Math.max(1, Math.min(4, Math.floor(fits * 4) / 4));
    const scale = gameScale;
    if (newGame) {
      params.delete('new');
      history.replaceState(null, '', `${location.pathname}${params.toString() ? `?${params}` : ''}`);
    }
    running = true;
    Module._valdrin_start(scale, tracing ? 1 : 0, newGame ? 1 : 0);
    canvas.focus();
    step();
    requestAnimationFrame(() => setTimeout(warmAudio));
  });
  document.getElementById('new-game').href = `?new${tracing ? '&trace' : ''}`;
  document.querySelector('#ended a').href = tracing ? '?trace' : './';

  // The loudness of what the page plays now, as the RMS of its samples, and
  // what plays the songs: 'fluidsynth', 'simple', or null before it is known.
  window.valdrinAudioLevel = () => {
    if (!level) return 0;
    const samples = new Float32Array(level.fftSize);
    level.getFloatTimeDomainData(samples);
    return Math.sqrt(samples.reduce((sum, x) => sum + x * x, 0) / samples.length);
  };
  window.valdrinMusicEngine = () => ValdrinMusic.engine();

  // Each shown window, bottom first: its screen's name and where it is in page pixels.
  window.valdrinWindows = () => {
    if (!running) return [];
    const r = canvas.getBoundingClientRect();
    const k = r.width / canvas.width;
    const page = ([x, y, w, h]) => ({ x: r.left + x * k, y: r.top + y * k, width: w * k, height: h * k });
    return JSON.parse(Module.UTF8ToString(Module._valdrin_windows()))
      .map((w) => ({ name: w.name, title: w.title, ...page(w.outer), client: page(w.client),
        close: w.close ? page(w.close) : null }));
  };

  // --- What the game calls -------------------------------------------------------------
  return {
    draw,
    textWidth(font, text) { measure.font = font; return Math.round(measure.measureText(text).width); },
    fontHeight(font) { const [a, d] = ascent(font); return Math.ceil(a + d); },
    pictureSize(asset, wantW, wantH) {
      const found = pictures.get(asset.toLowerCase()) || pointers.get(asset.toLowerCase());
      if (!found) return null;
      if (found.img) return [found.img.width, found.img.height];
      const e = chooseEntry(found.entries, wantW, wantH);
      return [e.w, e.h];
    },
    // Files named at run time are the game's files, as on the desktop.
    hasPointer(file) { return pointers.has(file.toLowerCase()); },
    setPointer(file) {
      pointerShown = file;
      showPointer();
    },
    traceLine(line) { window.valdrinTrace.push(JSON.parse(line)); },
    keep(text) { try { localStorage.setItem(storageKey, text); } catch (e) { /* storage full or refused: the game goes on */ } },
    forget() { try { localStorage.removeItem(storageKey); } catch (e) { /* nothing kept */ } },
    kept() { try { return localStorage.getItem(storageKey); } catch (e) { return null; } },
    // A sound or song still loading opens at once; one known to be
    // missing or damaged is silent.
    soundOpen(file) {
      const effect = sounds.get(file.toLowerCase());
      const song = songs.get(file.toLowerCase());
      startAudio();
      if (effect && !effect.failed) playing.set(nextSound, new Effect(effect));
      else if (song && !song.failed) playing.set(nextSound, new ValdrinMusic.Song(audio, gain, song.song));
      else return 0;
      return nextSound++;
    },
    soundPlay(id) { const sound = playing.get(id); if (sound) sound.play(); },
    soundClose(id) {
      const sound = playing.get(id);
      if (sound) sound.stop();
      playing.delete(id);
    },
    soundPosition(id) { const sound = playing.get(id); return sound ? Math.floor(sound.position() * 1000) : 0; },
    soundSeek(id, ms) { const sound = playing.get(id); if (sound) sound.seek(ms / 1000); },
    soundHold(hold) {
      held = hold;
      if (audio) (held ? audio.suspend() : audio.resume()).catch(() => {});
    },
    soundMute(mute) {
      muted = mute;
      if (gain) gain.gain.value = muted ? 0 : 1;
    },
  };
})();
