#!/usr/bin/env python3
"""Synthesises Valdrin's sound effects as 16-bit mono PCM WAV files.

usage: synth.py NAME OUT.wav   (NAME: pal01, 16, applause, offworldact, Explode)

Everything is made here from oscillators, a seeded noise source, simple
filters and a small reverb, so the same bytes come out on every run.
"""
import math
import struct
import sys
import wave

RATE = 22050
TAU = 2 * math.pi


class Noise:
    """A linear congruential generator: white noise in -1..1, the same on every run."""

    def __init__(self, seed):
        self.state = seed & 0x7FFFFFFF

    def __call__(self):
        self.state = (1103515245 * self.state + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0

    def uniform(self, lo, hi):
        return lo + (hi - lo) * (self() + 1) / 2


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(into, sound, at, gain=1.0):
    start = int(at * RATE)
    end = min(len(into), start + len(sound))
    for i in range(start, end):
        into[i] += gain * sound[i - start]
    return into


def tone(seconds, freq, shape="sine", end_freq=None, vibrato=0.0, vib_rate=5.0):
    """An oscillator whose frequency glides exponentially from freq to end_freq."""
    n = int(seconds * RATE)
    end_freq = end_freq or freq
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = freq * (end_freq / freq) ** (i / max(1, n - 1))
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * vib_rate * t)
        phase = (phase + f / RATE) % 1.0
        if shape == "sine":
            v = math.sin(TAU * phase)
        elif shape == "square":
            v = 1.0 if phase < 0.5 else -1.0
        elif shape == "saw":
            v = 2 * phase - 1
        else:  # triangle
            v = 4 * abs(phase - 0.5) - 1
        out.append(v)
    return out


def noise(seconds, seed):
    gen = Noise(seed)
    return [gen() for _ in range(int(seconds * RATE))]


def envelope(sound, attack=0.005, decay=None, release=0.0, curve=1.0):
    """Linear attack; exponential decay with the given time constant, or a flat hold; linear release."""
    n = len(sound)
    a = max(1, int(attack * RATE))
    r = int(release * RATE)
    out = []
    for i, v in enumerate(sound):
        g = min(1.0, i / a)
        if decay:
            g *= math.exp(-max(0, i - a) / (decay * RATE))
        if r and i > n - r:
            g *= (n - i) / r
        out.append(v * g ** curve)
    return out


def scale(sound, gain):
    return [v * gain for v in sound]


def lowpass(sound, cutoff):
    k = 1 - math.exp(-TAU * cutoff / RATE)
    out, y = [], 0.0
    for v in sound:
        y += k * (v - y)
        out.append(y)
    return out


def highpass(sound, cutoff):
    low = lowpass(sound, cutoff)
    return [v - w for v, w in zip(sound, low)]


def bandpass(sound, centre, q=2.0, end_centre=None):
    """A resonant band-pass (two-pole biquad), optionally sweeping its centre."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    n = len(sound)
    end_centre = end_centre or centre
    for i, x in enumerate(sound):
        if i % 32 == 0:
            f = centre * (end_centre / centre) ** (i / max(1, n - 1))
            w = TAU * f / RATE
            alpha = math.sin(w) / (2 * q)
            a0 = 1 + alpha
            b0, b2 = alpha / a0, -alpha / a0
            a1, a2 = -2 * math.cos(w) / a0, (1 - alpha) / a0
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def reverb(sound, room=0.5, wet=0.3, tail=1.0):
    """A small Schroeder reverb: four parallel combs into two all-passes."""
    sound = sound + [0.0] * int(tail * RATE)
    combs = [int(RATE * s) for s in (0.0297, 0.0371, 0.0411, 0.0437)]
    fb = 0.6 + 0.3 * room
    total = [0.0] * len(sound)
    for d in combs:
        buf = [0.0] * d
        j = 0
        for i, v in enumerate(sound):
            y = buf[j]
            buf[j] = v + y * fb
            total[i] += y
            j = (j + 1) % d
    for d, g in ((int(RATE * 0.005), 0.7), (int(RATE * 0.0017), 0.7)):
        buf = [0.0] * d
        j = 0
        for i, v in enumerate(total):
            b = buf[j]
            y = -g * v + b
            buf[j] = v + g * y
            total[i] = y
            j = (j + 1) % d
    return [d + wet * w / 4 for d, w in zip(sound, total)]


def fade(sound, fade_in=0.0, fade_out=0.0):
    n = len(sound)
    a, r = int(fade_in * RATE), int(fade_out * RATE)
    return [v * (min(1.0, i / a) if a else 1.0) * (min(1.0, (n - i) / r) if r else 1.0)
            for i, v in enumerate(sound)]


def normalise(sound, peak=0.89):
    top = max(abs(v) for v in sound)
    return [v * peak / top for v in sound]


def write(path, sound):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767))) for v in sound))


# ---------------------------------------------------------------- the sounds

def metal_click(seed, centre=3000, length=0.05, ring=(3100, 4700, 6300)):
    """A short metallic click: a filtered noise tick with a ringing overtone."""
    tick = envelope(bandpass(noise(length, seed), centre, q=1.5), attack=0.0005, decay=length / 5)
    for k, f in enumerate(ring):
        tick = mix(tick, envelope(tone(length, f), attack=0.0005, decay=length / 3), 0, 0.25 / (k + 1))
    return tick


def pal01():
    """A gun being loaded: magazine in, slide back, slide forward, ready."""
    out = silence(1.1)
    thump = envelope(tone(0.12, 170, end_freq=70), attack=0.001, decay=0.03)
    mix(out, metal_click(11, 2200, 0.08), 0.02, 0.9)
    mix(out, thump, 0.02, 0.8)
    scrape = envelope(bandpass(noise(0.2, 12), 1400, q=4, end_centre=3600), attack=0.12, decay=None, release=0.02)
    mix(out, scrape, 0.38, 0.8)
    mix(out, metal_click(13, 5200, 0.03), 0.58, 0.7)
    mix(out, metal_click(14, 2600, 0.09, ring=(2900, 4400, 7100)), 0.74, 1.0)
    mix(out, thump, 0.74, 0.9)
    mix(out, metal_click(15, 4200, 0.04), 0.9, 0.35)
    return fade(reverb(out, room=0.2, wet=0.25, tail=0.1), fade_out=0.05)


def kick():
    return envelope(tone(0.3, 120, end_freq=42), attack=0.001, decay=0.09)


def snare(seed):
    body = envelope(tone(0.2, 200, end_freq=160), attack=0.001, decay=0.04)
    rattle = envelope(highpass(noise(0.2, seed), 1200), attack=0.001, decay=0.05)
    return mix(scale(rattle, 0.7), body, 0, 0.6)


def hat(seed, length=0.05):
    return envelope(highpass(noise(length, seed), 6000), attack=0.0005, decay=length / 4)


def battle():
    """A tense battle loop: twelve bars of drums, a pulsing bass line, alarm stabs and a riser."""
    bpm = 132
    beat = 60 / bpm
    bars = 12
    out = silence(bars * 4 * beat)
    k, s = kick(), snare(21)
    hats = [hat(30 + i) for i in range(4)]
    tom = envelope(tone(0.35, 150, end_freq=90), attack=0.001, decay=0.1)
    # bass roots per bar (D minor, rising tension): D D Bb A, D D C A, Bb Bb C# C#
    roots = [73.42, 73.42, 58.27, 55.0, 73.42, 73.42, 65.41, 55.0, 58.27, 58.27, 69.30, 69.30]
    bass_note = {}
    for bar in range(bars):
        t0 = bar * 4 * beat
        for b in range(4):
            mix(out, k, t0 + b * beat, 0.9 if b in (0, 2) else 0.0)
            if b in (1, 3):
                mix(out, s, t0 + b * beat, 0.55)
        mix(out, k, t0 + 2.5 * beat, 0.6)
        for e in range(8):
            mix(out, hats[e % 4], t0 + e * beat / 2, 0.22 if e % 2 else 0.12)
        if bar % 4 == 3:
            for e, f in enumerate((1.0, 0.85, 0.7)):
                mix(out, scale(tom, f), t0 + (3 + e / 3) * beat, 0.5)
        # sixteenth-note bass pulse, octave jump on the off-beats
        f = roots[bar]
        for q in range(16):
            freq = f * (2 if q % 4 == 2 else 1)
            key = (round(freq, 2))
            if key not in bass_note:
                bass_note[key] = envelope(lowpass(tone(beat / 4, freq, "saw"), 500), attack=0.003, decay=0.06)
            mix(out, bass_note[key], t0 + q * beat / 4, 0.33)
        # alarm stabs from bar 5: two falling square blips at the start of every other bar
        if bar >= 4 and bar % 2 == 0:
            for n, fr in enumerate((880, 830.6)):
                blip = envelope(lowpass(tone(beat * 0.45, fr, "square"), 2500), attack=0.005, decay=0.12)
                mix(out, blip, t0 + n * beat * 0.5, 0.12)
        # a high tremolo string line over the last four bars
        if bar >= 8:
            line = tone(4 * beat, 2 * roots[bar] * 3, "saw", vibrato=0.006)
            line = [v * (0.6 + 0.4 * math.sin(TAU * 8 * i / RATE)) for i, v in enumerate(lowpass(line, 1800))]
            mix(out, envelope(line, attack=0.3, release=0.2), t0, 0.07)
    # the siren that keeps the pressure on, twice
    for at in (8 * beat * 2, 8 * beat * 4):
        siren = envelope(lowpass(tone(8 * beat, 520, "triangle", end_freq=760), 3000), attack=0.8, release=1.0)
        mix(out, siren, at, 0.09)
    # a noise riser into the loop point
    riser = envelope(bandpass(noise(4 * beat, 40), 600, q=1.2, end_centre=6000), attack=4 * beat * 0.95, release=0.02)
    mix(out, riser, (bars - 1) * 4 * beat, 0.25)
    return out


def applause():
    """A crowd applauding and cheering: many clappers with their own pace, swelling and fading."""
    length = 3.2
    out = silence(length)
    gen = Noise(77)
    claps = [envelope(bandpass(noise(0.06, 100 + i), gen.uniform(900, 2600), q=1.3), attack=0.001, decay=0.012)
             for i in range(12)]
    for person in range(40):
        rate = gen.uniform(3.8, 6.2)
        t = gen.uniform(0, 0.25)
        gain = gen.uniform(0.15, 0.35)
        stop = gen.uniform(2.2, 3.0)
        while t < stop:
            swell = min(1.0, t / 0.3) * (1.0 if t < 1.8 else max(0.0, 1 - (t - 1.8) / 1.2))
            mix(out, claps[int((gen() + 1) * 6) % 12], t, gain * swell)
            t += 1 / rate * gen.uniform(0.85, 1.15)
    for at, f in ((0.3, 1900), (1.0, 2300)):
        whistle = envelope(tone(0.45, f, end_freq=f * 1.35, vibrato=0.01, vib_rate=9), attack=0.05, release=0.15)
        mix(out, whistle, at, 0.12)
    return fade(reverb(out, room=0.6, wet=0.35, tail=0.2), fade_out=0.4)


def offworldact():
    """The defeat: a sad horn falling by semitones, a last wobbling note and a heavy low thud."""
    out = silence(2.8)
    notes = [(0.0, 0.3, 196.0), (0.34, 0.3, 185.0), (0.68, 0.3, 174.6), (1.02, 1.3, 164.8)]
    for at, length, f in notes:
        vib = 0.03 if length > 1 else 0.004
        horn = tone(length, f, "saw", vibrato=vib, vib_rate=6)
        horn = mix(horn, tone(length, f * 1.005, "saw", vibrato=vib, vib_rate=6), 0, 0.6)
        horn = envelope(lowpass(lowpass(horn, 1100), 1100), attack=0.03, release=0.12 if length < 1 else 0.6)
        mix(out, horn, at, 0.5)
    drop = envelope(tone(1.0, 90, end_freq=35), attack=0.002, decay=0.3)
    mix(out, drop, 1.02, 0.9)
    mix(out, envelope(lowpass(noise(0.6, 5), 300), attack=0.002, decay=0.12), 1.02, 0.6)
    return fade(reverb(out, room=0.5, wet=0.3, tail=0.1), fade_out=0.2)


def explode():
    """An explosion: a sharp crack, a deep boom, a rolling rumble and falling debris."""
    out = silence(2.9)
    crack = envelope(highpass(noise(0.15, 1), 800), attack=0.0005, decay=0.025)
    mix(out, crack, 0.0, 1.0)
    boom = envelope(tone(1.4, 70, end_freq=28), attack=0.002, decay=0.35)
    mix(out, boom, 0.0, 1.0)
    rumble = noise(2.8, 2)
    rumble = lowpass(lowpass(rumble, 220), 220)
    rumble = [v * (0.75 + 0.25 * math.sin(TAU * 3.3 * i / RATE)) for i, v in enumerate(rumble)]
    mix(out, envelope(rumble, attack=0.01, decay=0.7), 0.0, 4.0)
    mid = envelope(bandpass(noise(1.5, 3), 700, q=0.8), attack=0.002, decay=0.25)
    mix(out, mid, 0.0, 0.6)
    gen = Noise(9)
    t = 0.25
    while t < 2.3:
        bit = envelope(bandpass(noise(0.03, int(t * 1000)), gen.uniform(1500, 5000), q=2), attack=0.0005, decay=0.006)
        mix(out, bit, t, 0.35 * math.exp(-(t - 0.25) / 0.8))
        t += gen.uniform(0.02, 0.12)
    return fade(reverb(out, room=0.8, wet=0.35, tail=0.0), fade_out=0.5)


SOUNDS = {"pal01": pal01, "16": battle, "applause": applause, "offworldact": offworldact, "Explode": explode}

if __name__ == "__main__":
    name, path = sys.argv[1], sys.argv[2]
    write(path, normalise(SOUNDS[name]()))
