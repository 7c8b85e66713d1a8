#!/usr/bin/env python3
"""The page's cut soundfont.
  soundfont_test.py              the cutting tool on small fixtures;
  soundfont_test.py --sound FULL CUT SONG...
                                 each song rendered by FluidSynth with the
                                 full font and with the cut one: the samples
                                 must be the same, bit for bit (FluidSynth
                                 renders the same file the same way each time).
"""
import array
import os
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts'))
import cut_soundfont as sf  # noqa: E402


# --- Fixtures ----------------------------------------------------------------

def varlen(value):
    out = [value & 0x7f]
    while value > 0x7f:
        value >>= 7
        out.insert(0, 0x80 | (value & 0x7f))
    return bytes(out)


def midi(*tracks):
    """A standard MIDI file of tracks given as [(delta, raw event bytes)]."""
    data = b'MThd' + struct.pack('>IHHH', 6, 1, len(tracks), 96)
    for track in tracks:
        body = b''.join(varlen(delta) + bytes(event) for delta, event in track) + b'\0\xff\x2f\0'
        data += b'MTrk' + struct.pack('>I', len(body)) + body
    return data


def name(text):
    return text.encode().ljust(20, b'\0')


def key_range(low, high):
    return (sf.KEY_RANGE, low | high << 8)


def vel_range(low, high):
    return (sf.VEL_RANGE, low | high << 8)


# Samples: name -> (points, type, partner's name). B and C are a stereo pair.
SAMPLES = {'A': ([1, 2, 3, 4], sf.MONO, None), 'B': ([5, 6, 7], sf.LEFT, 'C'),
           'C': ([8, 9], sf.RIGHT, 'B'), 'D': ([10, 11, 12], sf.MONO, None)}
# Instruments: name -> zones, each its generators, the last naming a sample
# (none in a global zone).
INSTRUMENTS = {
    'split': [[(8, 1000)], [key_range(0, 59), (sf.SAMPLE_ID, 'A')], [key_range(60, 127), (sf.SAMPLE_ID, 'D')]],
    'stereo': [[key_range(0, 63), (sf.SAMPLE_ID, 'B')], [key_range(64, 127), (sf.SAMPLE_ID, 'C')]],
    'soft': [[vel_range(0, 63), (sf.SAMPLE_ID, 'D')], [vel_range(64, 127), (sf.SAMPLE_ID, 'A')]],
}
# Presets: (bank, program) -> zones, the last generator naming an instrument.
PRESETS = {
    (0, 0): [[(sf.INSTRUMENT, 'split')]],
    (0, 1): [[(17, 5)], [key_range(0, 63), (sf.INSTRUMENT, 'stereo')], [key_range(64, 127), (sf.INSTRUMENT, 'soft')]],
    (8, 1): [[(sf.INSTRUMENT, 'soft')]],
    (128, 0): [[(sf.INSTRUMENT, 'stereo')]],
}


def fixture_font():
    """A small soundfont with PRESETS, INSTRUMENTS and SAMPLES; each zone has
    one modulator, its amount telling the zone (100 * zone + index)."""
    font = {'info': b'ifil' + struct.pack('<IHH', 4, 2, 1), 'sm24': None}
    for kind in sf.RECORDS:
        font[kind] = []
    smpl = b''
    names = list(SAMPLES)
    for sample, (points, kind, partner) in SAMPLES.items():
        start = len(smpl) // 2
        smpl += struct.pack(f'<{len(points)}h', *points) + bytes(2 * sf.SAMPLE_PADDING)
        font['shdr'].append({'name': name(sample), 'start': start, 'end': start + len(points),
                             'loop_start': start + 1, 'loop_end': start + len(points) - 1, 'rate': 22050,
                             'pitch': 60, 'correction': 0, 'type': kind,
                             'link': names.index(partner) if partner else 0})
    font['smpl'] = smpl
    font['shdr'].append({'name': name('EOS'), 'start': 0, 'end': 0, 'loop_start': 0, 'loop_end': 0,
                         'rate': 0, 'pitch': 0, 'correction': 0, 'link': 0, 'type': 0})

    def add(prefix, header, zone_list, index_of):
        font[sf.HEADERS[prefix]].append(dict(header, bag=len(font[prefix + 'bag'])))
        for zone in zone_list:
            font[prefix + 'bag'].append({'gen': len(font[prefix + 'gen']), 'mod': len(font[prefix + 'mod'])})
            font[prefix + 'mod'].append({'source': 2, 'dest': 48, 'amount': 100 * len(font[prefix + 'bag']) + 1,
                                         'amount_source': 0, 'transform': 0})
            for oper, amount in zone:
                font[prefix + 'gen'].append({'oper': oper, 'amount': index_of(amount) if isinstance(amount, str) else amount})

    for inst, zone_list in INSTRUMENTS.items():
        add('i', {'name': name(inst)}, zone_list, names.index)
    for (bank, program), zone_list in PRESETS.items():
        add('p', {'name': name(f'{bank}:{program}'), 'program': program, 'bank': bank,
                  'library': 0, 'genre': 0, 'morphology': 0}, zone_list, list(INSTRUMENTS).index)
    font['phdr'].append({'name': name('EOP'), 'program': 0, 'bank': 0, 'bag': len(font['pbag']),
                         'library': 0, 'genre': 0, 'morphology': 0})
    font['inst'].append({'name': name('EOI'), 'bag': len(font['ibag'])})
    for prefix in 'pi':
        font[prefix + 'bag'].append({'gen': len(font[prefix + 'gen']), 'mod': len(font[prefix + 'mod'])})
        font[prefix + 'gen'].append({'oper': 0, 'amount': 0})
        font[prefix + 'mod'].append({'source': 0, 'dest': 0, 'amount': 0, 'amount_source': 0, 'transform': 0})
    return font


def text(raw):
    return raw.rstrip(b'\0').decode()


def describe(font):
    """What a soundfont holds, by name: {preset: [zone]}, {instrument:
    [zone]}, each zone (what it names or 'global', its modulators' amounts);
    {sample: (points, type, partner)}."""
    def zone_list(prefix, index, terminal, names):
        out = []
        for gens, mods in sf.zones(font, prefix, index):
            last = gens[-1] if gens else None
            target = names[last['amount']] if last and last['oper'] == terminal else 'global'
            out.append((target, [m['amount'] for m in mods]))
        return out

    sample_names = [text(h['name']) for h in font['shdr'][:-1]]
    inst_names = [text(i['name']) for i in font['inst'][:-1]]
    samples = {}
    for h in font['shdr'][:-1]:
        count = h['end'] - h['start']
        points = list(struct.unpack_from(f'<{count}h', font['smpl'], 2 * h['start']))
        partner = sample_names[h['link']] if h['type'] & (sf.LEFT | sf.RIGHT) else None
        samples[text(h['name'])] = (points, h['type'], partner)
    return ({text(p['name']): zone_list('p', i, sf.INSTRUMENT, inst_names) for i, p in enumerate(font['phdr'][:-1])},
            {n: zone_list('i', i, sf.SAMPLE_ID, sample_names) for i, n in enumerate(inst_names)},
            samples)


# --- Cases -------------------------------------------------------------------

class SongNotes(unittest.TestCase):
    def test_presets_and_notes(self):
        cases = [
            ('a channel without a program change plays program 0',
             [[(0, [0x90, 60, 100]), (10, [0x80, 60, 0])]],
             {(0, 0): {(60, 100)}}),
            ('the tenth channel plays the percussion bank, whatever bank is selected',
             [[(0, [0xb9, 0, 5]), (0, [0x99, 36, 90]), (0, [0xc9, 25]), (5, [0x99, 38, 80])]],
             {(128, 0): {(36, 90)}, (128, 25): {(38, 80)}}),
            ('CC0 selects the bank; CC32 is ignored, as in FluidSynth',
             [[(0, [0xb2, 0, 8]), (0, [0xb2, 32, 3]), (0, [0xc2, 1]), (0, [0x92, 70, 64])]],
             {(8, 1): {(70, 64)}}),
            ('running status, a note-on of velocity 0 being a note-off',
             [[(0, [0xc3, 40]), (0, [0x93, 50, 20]), (5, [51, 30]), (5, [50, 0]), (5, [0xb3, 7, 100]), (0, [52, 40])]],
             {(0, 40): {(50, 20), (51, 30)}}),
            ('a program change between notes: each note under its own',
             [[(0, [0x90, 60, 100]), (10, [0xc0, 5]), (0, [0x90, 60, 100])]],
             {(0, 0): {(60, 100)}, (0, 5): {(60, 100)}}),
            ('at one tick the earlier track comes first, as FluidSynth sends them',
             [[(10, [0xc1, 7])], [(10, [0x91, 64, 1])]],
             {(0, 7): {(64, 1)}}),
            ('tracks merge in time: a later track\'s earlier program change counts',
             [[(20, [0x91, 64, 1])], [(10, [0xc1, 7])]],
             {(0, 7): {(64, 1)}}),
            ('meta events and system exclusive are stepped over',
             [[(0, [0xff, 0x03, 2, 0x90, 0x90]), (0, [0xf0, 3, 0x7e, 0x90, 0xf7]), (0, [0x90, 61, 9])]],
             {(0, 0): {(61, 9)}}),
        ]
        for what, tracks, expected in cases:
            with self.subTest(what):
                self.assertEqual(sf.song_notes(midi(*tracks)), expected)

    def test_notes_gather_over_songs(self):
        notes = sf.song_notes(midi([(0, [0x90, 60, 100])]))
        sf.song_notes(midi([(0, [0x90, 62, 100])]), notes)
        self.assertEqual(notes, {(0, 0): {(60, 100), (62, 100)}})

    def test_not_a_midi_file(self):
        with self.assertRaises(ValueError):
            sf.song_notes(b'RIFF\0\0\0\0')


class Cut(unittest.TestCase):
    def cut(self, notes):
        """The cut of the fixture, written and read back, checked for what
        every soundfont must have."""
        data = sf.write_soundfont(sf.cut(fixture_font(), notes))
        self.check_chunks(data)
        font = sf.read_soundfont(data)
        for kind, terminal in (('phdr', 'EOP'), ('inst', 'EOI'), ('shdr', 'EOS')):
            self.assertEqual(text(font[kind][-1]['name']), terminal)
        for prefix in 'pi':
            bags = font[prefix + 'bag']
            self.assertEqual(font[sf.HEADERS[prefix]][-1]['bag'], len(bags) - 1)
            self.assertEqual((bags[-1]['gen'], bags[-1]['mod']), (len(font[prefix + 'gen']) - 1, len(font[prefix + 'mod']) - 1))
        for h in font['shdr'][:-1]:
            self.assertEqual((h['loop_start'] - h['start'], h['end'] - h['loop_end']), (1, 1))  # as in the fixture
            self.assertEqual(font['smpl'][2 * h['end']:2 * (h['end'] + sf.SAMPLE_PADDING)], bytes(2 * sf.SAMPLE_PADDING))
        self.assertEqual(len(font['smpl']), 2 * sum(h['end'] - h['start'] + sf.SAMPLE_PADDING for h in font['shdr'][:-1]))
        return describe(font)

    def check_chunks(self, data):
        """Every RIFF and LIST size adds up to what it holds."""
        def walk(at, end):
            while at < end:
                kind, size = data[at:at + 4], struct.unpack('<I', data[at + 4:at + 8])[0]
                self.assertLessEqual(at + 8 + size, end, kind)
                if kind in (b'RIFF', b'LIST'):
                    walk(at + 12, at + 8 + size)
                at += 8 + size + (size & 1)
            self.assertEqual(at, end)
        self.assertEqual(struct.unpack('<I', data[4:8])[0], len(data) - 8)
        walk(0, len(data))

    def test_cuts(self):
        full = describe(fixture_font())
        presets, instruments, samples = full
        cases = [
            ('a low note: the preset, the instrument\'s global zone and its low zone',
             {(0, 0): {(40, 100)}},
             {'0:0': presets['0:0']}, {'split': instruments['split'][:2]}, ['A']),
            ('both halves of a key split',
             {(0, 0): {(40, 100), (70, 100)}},
             {'0:0': presets['0:0']}, {'split': instruments['split']}, ['A', 'D']),
            ('the preset\'s global zone stays; a stereo pair both played keep their link',
             {(128, 0): {(30, 1), (90, 1)}},
             {'128:0': presets['128:0']}, {'stereo': instruments['stereo']}, ['B', 'C']),
            ('a stereo sample whose partner is not played stands alone',
             {(0, 1): {(10, 127)}},
             {'0:1': presets['0:1'][:2]}, {'stereo': instruments['stereo'][:1]}, ['B']),
            ('velocity ranges choose zones too',
             {(0, 1): {(100, 10)}},
             {'0:1': [presets['0:1'][0], presets['0:1'][2]]}, {'soft': instruments['soft'][:1]}, ['D']),
            ('a bank the font lacks falls back to bank 0, a drum kit to kit 0',
             {(5, 0): {(40, 100)}, (128, 9): {(30, 1)}},
             {'0:0': presets['0:0'], '128:0': presets['128:0']},
             {'split': instruments['split'][:2], 'stereo': instruments['stereo'][:1]}, ['A', 'B']),
            ('an instrument reached by two presets keeps the zones of both',
             {(8, 1): {(40, 10)}, (0, 1): {(100, 100)}},
             {'0:1': [presets['0:1'][0], presets['0:1'][2]], '8:1': presets['8:1']},
             {'soft': instruments['soft']}, ['D', 'A']),
            ('a preset and a program the font lacks: nothing',
             {(3, 99): {(40, 100)}}, {}, {}, []),
        ]
        for what, notes, want_presets, want_instruments, want_samples in cases:
            with self.subTest(what):
                got_presets, got_instruments, got_samples = self.cut(notes)
                self.assertEqual(got_presets, want_presets)
                self.assertEqual(got_instruments, want_instruments)
                self.assertEqual(list(got_samples), want_samples)
                for s, (points, kind, partner) in got_samples.items():
                    self.assertEqual(points, samples[s][0])
                    if samples[s][2] in got_samples:
                        self.assertEqual((kind, partner), samples[s][1:])
                    else:
                        self.assertEqual((kind, partner), (sf.MONO, None))

    def test_24_bit_points_follow_their_samples(self):
        font = fixture_font()
        points = sum(h['end'] - h['start'] + sf.SAMPLE_PADDING for h in font['shdr'][:-1])
        font['sm24'] = bytes(i % 251 for i in range(points))
        d = font['shdr'][3]
        out = sf.read_soundfont(sf.write_soundfont(sf.cut(font, {(0, 0): {(70, 100)}})))
        self.assertEqual(out['sm24'], font['sm24'][d['start']:d['end']] + bytes(sf.SAMPLE_PADDING))


# --- The songs' sound ----------------------------------------------------------

def render(font, song, out):
    subprocess.run(['fluidsynth', '-n', '-i', '-q', '-F', out, '-T', 'raw', '-O', 'float', '-r', '44100', font, song],
                   check=True, timeout=120, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(out, 'rb') as f:
        return f.read()


def same_sound(full, cut, songs):
    ok = True
    with tempfile.TemporaryDirectory() as scratch:
        for song in songs:
            a = render(full, song, os.path.join(scratch, 'full.raw'))
            b = render(cut, song, os.path.join(scratch, 'cut.raw'))
            loud = max(abs(x) for x in array.array('f', a)) if a else 0
            if a == b and loud > 0.01:
                print(f'{os.path.basename(song)}: {len(a) // 8} frames the same, loudest {loud:.3f}')
                continue
            ok = False
            if len(a) != len(b) or loud <= 0.01:
                print(f'{os.path.basename(song)}: {len(a)} bytes with the full font (loudest {loud:.3f}), {len(b)} with the cut one')
                continue
            x, y = array.array('f', a), array.array('f', b)
            first = next(i for i in range(len(x)) if x[i] != y[i])
            worst = max(abs(p - q) for p, q in zip(x, y))
            print(f'{os.path.basename(song)}: differs from frame {first // 2} on, by up to {worst:.4f}')
    return ok


if __name__ == '__main__':
    if sys.argv[1:2] == ['--sound']:
        if len(sys.argv) < 5:
            sys.exit(f'usage: {sys.argv[0]} --sound FULL.sf2 CUT.sf2 SONG.mid...')
        sys.exit(0 if same_sound(sys.argv[2], sys.argv[3], sys.argv[4:]) else 1)
    unittest.main()
