// The game's General MIDI songs in the page: the file read here, and played
// by FluidSynth built for the browser with the desktop's soundfont (the part
// of it the songs play), in an AudioWorklet. Should either fail to load, a small synthesiser of our own
// (simple waves, noise for the drums) plays the same notes at the same times.
'use strict';

const ValdrinMusic = (() => {
  // All tracks merged, in time order: { seconds, status, data1, data2 }.
  function parse(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const text = (at) => String.fromCharCode(...bytes.subarray(at, at + 4));
    if (bytes.length < 14 || text(0) !== 'MThd') throw new Error('not a MIDI file');
    const tracks = view.getUint16(10);
    const division = view.getUint16(12);
    if (division & 0x8000) throw new Error('SMPTE time is not read');
    const raw = [];  // [tick, order, kind, ...]
    const whole = bytes.slice();  // handed to FluidSynth as it is
    let at = 8 + view.getUint32(4);
    let order = 0;
    for (let t = 0; t < tracks && at + 8 <= bytes.length; ++t) {
      if (text(at) !== 'MTrk') throw new Error('a track is missing');
      const end = Math.min(bytes.length, at + 8 + view.getUint32(at + 4));
      at += 8;
      let tick = 0;
      let running = 0;
      const number = () => {
        let value = 0;
        for (let i = 0; i < 4 && at < end; ++i) {
          const b = bytes[at++];
          value = (value << 7) | (b & 0x7f);
          if (!(b & 0x80)) break;
        }
        return value;
      };
      while (at < end) {
        tick += number();
        let status = bytes[at];
        if (status & 0x80) ++at; else status = running;
        if (status === 0xff) {
          const type = bytes[at++];
          const length = number();
          if (type === 0x51 && length === 3)
            raw.push({ tick, order: order++, tempo: (bytes[at] << 16) | (bytes[at + 1] << 8) | bytes[at + 2] });
          if (type === 0x2f) raw.push({ tick, order: order++, end: true });
          at += length;
        } else if (status === 0xf0 || status === 0xf7) {
          const length = number();  // read before `at` moves past it
          at += length;
        } else if (status >= 0x80) {
          running = status;
          const kind = status & 0xf0;
          const data1 = bytes[at++];
          const data2 = kind === 0xc0 || kind === 0xd0 ? 0 : bytes[at++];
          raw.push({ tick, order: order++, status, data1, data2 });
        } else {
          throw new Error('an event without a status');
        }
      }
      at = end;
    }
    raw.sort((a, b) => a.tick - b.tick || a.order - b.order);
    const events = [];
    const tempos = [{ tick: 0, seconds: 0, tempo: 500000 }];
    let tempo = 500000;
    let lastTick = 0;
    let seconds = 0;
    for (const e of raw) {
      seconds += (e.tick - lastTick) * tempo / 1e6 / division;
      lastTick = e.tick;
      if (e.tempo) {
        tempo = e.tempo;
        tempos.push({ tick: e.tick, seconds, tempo });
      } else if (e.status) {
        events.push({ seconds, status: e.status, data1: e.data1, data2: e.data2 });
      }
    }
    return { events, length: seconds, tempos, division, bytes: whole };
  }

  // The tick at `seconds` into the song, through its tempo changes: FluidSynth's
  // player seeks by ticks.
  function tickAt(song, seconds) {
    let t = song.tempos[0];
    for (const next of song.tempos) if (next.seconds <= seconds) t = next;
    return Math.round(t.tick + (seconds - t.seconds) * 1e6 / t.tempo * song.division);
  }

  let noise = null;
  function noiseBuffer(audio) {
    if (!noise) {
      noise = audio.createBuffer(1, audio.sampleRate / 2, audio.sampleRate);
      const data = noise.getChannelData(0);
      for (let i = 0; i < data.length; ++i) data[i] = Math.random() * 2 - 1;
    }
    return noise;
  }

  function wave(program) {
    if (program < 32) return 'triangle';  // pianos, bells, organs, guitars
    if (program < 40) return 'triangle';  // basses
    if (program < 56) return 'sawtooth';  // strings and choirs
    if (program < 80) return 'square';    // brass, reeds, pipes
    return 'sawtooth';                    // synths and the rest
  }

  // A song's clock on the audio context: where it starts from before it
  // plays, and where it has got to while it does.
  class SongClock {
    constructor(audio, out, song) {
      this.audio = audio;
      this.out = out;
      this.song = song;
      this.offset = 0;
      this.start = null;  // the context's time of the song's 0 s
    }

    seek(seconds) { if (this.start === null) this.offset = seconds; }

    position() {
      if (this.start === null) return this.offset;
      const length = this.song ? this.song.length : Infinity;
      return Math.min(length, Math.max(0, this.audio.currentTime - this.start));
    }
  }

  // One song on the small synthesiser, from `offset` seconds in, on `out`.
  class SimpleSong extends SongClock {
    constructor(audio, out, song) {
      super(audio, out, song);
      this.next = 0;
      this.timer = 0;
      this.sounding = new Map();  // channel * 128 + note -> voice
      this.voices = new Set();
      this.programs = new Array(16).fill(0);
      this.volumes = new Array(16).fill(100);
    }

    play() {
      this.stop();
      this.start = this.audio.currentTime + 0.05 - this.offset;
      this.next = 0;
      // Programs and volumes set before the point played from still count.
      while (this.next < this.song.events.length && this.song.events[this.next].seconds < this.offset)
        this.control(this.song.events[this.next++], null);
      this.schedule();
      this.timer = setInterval(() => this.schedule(), 100);
    }

    schedule() {
      const until = this.audio.currentTime + 0.3 - this.start;
      const events = this.song.events;
      while (this.next < events.length && events[this.next].seconds < until) {
        const e = events[this.next++];
        this.control(e, Math.max(this.audio.currentTime, this.start + e.seconds));
      }
      if (this.next >= events.length) clearInterval(this.timer);
    }

    control(e, when) {
      const channel = e.status & 0x0f;
      const kind = e.status & 0xf0;
      if (kind === 0xc0) this.programs[channel] = e.data1;
      else if (kind === 0xb0 && e.data1 === 7) this.volumes[channel] = e.data2;
      else if (when === null) return;
      else if (kind === 0x90 && e.data2 > 0) this.noteOn(channel, e.data1, e.data2, when);
      else if (kind === 0x80 || kind === 0x90) this.noteOff(channel, e.data1, when);
    }

    noteOn(channel, note, velocity, when) {
      const audio = this.audio;
      const level = 0.12 * (velocity / 127) * (this.volumes[channel] / 127);
      const gain = audio.createGain();
      gain.connect(this.out);
      let source;
      if (channel === 9) {
        // Drums: a falling low tone for the bass drums, noise for the rest.
        const kick = note === 35 || note === 36;
        if (kick) {
          source = audio.createOscillator();
          source.frequency.setValueAtTime(120, when);
          source.frequency.exponentialRampToValueAtTime(45, when + 0.12);
        } else {
          source = audio.createBufferSource();
          source.buffer = noiseBuffer(audio);
        }
        const length = kick ? 0.15 : note === 46 || note === 49 || note === 57 ? 0.3 : 0.08;
        gain.gain.setValueAtTime(level * (kick ? 2.5 : 1), when);
        gain.gain.exponentialRampToValueAtTime(0.0001, when + length);
        source.connect(gain);
        source.start(when);
        source.stop(when + length);
        this.track({ source, gain }, when + length);
        return;
      }
      source = audio.createOscillator();
      source.type = wave(this.programs[channel]);
      source.frequency.value = 440 * Math.pow(2, (note - 69) / 12);
      const loud = source.type === 'triangle' ? level * 1.6 : level * 0.6;
      gain.gain.setValueAtTime(0, when);
      gain.gain.linearRampToValueAtTime(loud, when + 0.01);
      gain.gain.setTargetAtTime(loud * 0.6, when + 0.01, 0.2);
      source.connect(gain);
      source.start(when);
      this.noteOff(channel, note, when);
      const voice = { source, gain };
      this.sounding.set(channel * 128 + note, voice);
      this.voices.add(voice);
    }

    noteOff(channel, note, when) {
      const voice = this.sounding.get(channel * 128 + note);
      if (!voice) return;
      this.sounding.delete(channel * 128 + note);
      voice.gain.gain.cancelScheduledValues(when);
      voice.gain.gain.setTargetAtTime(0, when, 0.05);
      voice.source.stop(when + 0.3);
      this.track(voice, when + 0.3);
    }

    track(voice, until) {
      this.voices.add(voice);
      voice.source.onended = () => { voice.gain.disconnect(); this.voices.delete(voice); };
      voice.until = until;
    }

    stop() {
      clearInterval(this.timer);
      for (const voice of this.voices) {
        try { voice.source.stop(); } catch (e) { /* not started yet */ }
        voice.gain.disconnect();
      }
      this.voices.clear();
      this.sounding.clear();
      if (this.start !== null) this.offset = this.position();
      this.start = null;
    }
  }

  // --- FluidSynth ------------------------------------------------------------------
  const soundfontFile = 'music/TimGM6mb-songs.sf2';
  const scripts = ['music/libfluidsynth-2.4.6.js', 'music/js-synthesizer.worklet.min.js'];
  let soundfont = null;  // its bytes, fetched while the page loads
  let engine = null;     // a promise of a Pool, or of null for the small synthesiser
  let engineName = null;

  // Fetched before the first click, so that the hub's song need not wait for it.
  function fetchSoundfont() {
    if (!soundfont) {
      soundfont = fetch(soundfontFile).then((r) => {
        if (!r.ok) throw new Error(`${soundfontFile}: ${r.status}`);
        return r.arrayBuffer();
      });
      soundfont.catch(() => {});  // told when the engine starts
    }
    return soundfont;
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error(`${src} not loaded`));
      document.head.appendChild(script);
    });
  }

  // Synthesisers with the soundfont loaded, one for each song sounding at once.
  class Pool {
    constructor(audio, out, bytes) {
      this.audio = audio;
      this.out = out;
      this.bytes = bytes;
      this.free = [];
      this.resetting = new Set();  // given back, free once their player is reset
    }

    async take() {
      // Each synthesiser renders all the time, sounding or not: one given
      // back a moment ago is waited for rather than a second one made (a
      // kept game's hub asks for its song as soon as the pool is there).
      if (!this.free.length && this.resetting.size) await Promise.race(this.resetting);
      if (this.free.length) return this.free.pop();
      const synth = new JSSynth.AudioWorkletNodeSynthesizer();
      synth.init(this.audio.sampleRate);
      const node = synth.createAudioNode(this.audio);
      // FluidSynth's errors about the file system it lacks here, which it reads
      // the soundfont and songs without, would fill the console: its log is
      // quieted inside the worklet. (The library's own disableLogging() would
      // look for FluidSynth on the page, where the game's wasm is.)
      if (synth.handleLoggingChanged) synth.handleLoggingChanged(1);  // errors and below
      node.connect(this.out);
      await synth.loadSFont(this.bytes.slice(0));
      return synth;
    }

    give(synth) {
      synth.stopPlayer();
      synth.midiAllSoundsOff();
      const reset = synth.resetPlayer().then(() => this.free.push(synth), () => {})
        .finally(() => this.resetting.delete(reset));
      this.resetting.add(reset);
    }
  }

  // Starts FluidSynth on `audio` once; the promise gives null when it cannot.
  function start(audio, out) {
    if (!engine) {
      engine = (async () => {
        const bytes = await fetchSoundfont();
        await loadScript('music/js-synthesizer.min.js');
        for (const src of scripts) await audio.audioWorklet.addModule(src);
        const pool = new Pool(audio, out, bytes);
        pool.give(await pool.take());  // the soundfont read before the first song wants it
        engineName = 'fluidsynth';
        return pool;
      })().catch((e) => {
        console.info(`valdrin: songs on the small synthesiser (${e.message})`);
        engineName = 'simple';
        return null;
      });
    }
    return engine;
  }

  // One song, from `offset` seconds in, on `out`: FluidSynth's player once it
  // and the song are ready, the song's clock kept here meanwhile, so that a
  // late start begins where the song has got to. `song` may be a promise of
  // the parsed song, still loading, or of null for one that cannot play.
  class Song extends SongClock {
    constructor(audio, out, song) {
      super(audio, out, song instanceof Promise ? null : song);
      this.loaded = Promise.resolve(song).then((parsed) => { this.song = parsed; return parsed; });
      this.run = 0;       // counts plays, so that a stopped one's late start is dropped
      this.synth = null;
      this.pool = null;
      this.simple = null;
    }

    play() {
      this.stop();
      this.start = this.audio.currentTime - this.offset;
      const run = ++this.run;
      Promise.all([start(this.audio, this.out), this.loaded]).then(async ([pool, song]) => {
        if (run !== this.run || !song) return;
        if (!pool) {
          this.simple = new SimpleSong(this.audio, this.out, this.song);
          this.simple.seek(this.position());
          this.simple.play();
          return;
        }
        const synth = await pool.take();
        if (run !== this.run) { pool.give(synth); return; }
        this.synth = synth;
        this.pool = pool;
        await synth.addSMFDataToPlayer(this.song.bytes.slice().buffer);
        if (run !== this.run) return;
        const at = this.position();
        if (at >= this.song.length) return;
        if (at > 0) synth.seekPlayer(tickAt(this.song, at));
        await synth.playPlayer();
      }).catch((e) => console.info(`valdrin: a song did not start (${e.message})`));
    }

    stop() {
      ++this.run;
      if (this.simple) this.simple.stop();
      this.simple = null;
      if (this.synth) this.pool.give(this.synth);
      this.synth = null;
      if (this.start !== null) this.offset = this.position();
      this.start = null;
    }
  }

  return { parse, tickAt, Song, SimpleSong, Pool, start, fetchSoundfont, engine: () => engineName };
})();
