#!/usr/bin/env python3
"""cut_soundfont.py OUT.sf2 FONT.sf2 SONG.mid...: writes the part of a
General MIDI soundfont that the songs play: the presets they select, in them
the zones a played note (key, velocity) falls in, and the instruments and
samples those reach. The songs sound the same with it in FluidSynth, and the
page downloads a fraction of the font."""
import struct
import sys

# FluidSynth's choices, which the cut must follow to keep what it plays.
DRUM_CHANNEL = 9   # the tenth channel plays the percussion bank
DRUM_BANK = 128
INSTRUMENT = 41    # generator naming a preset zone's instrument
KEY_RANGE = 43
VEL_RANGE = 44
SAMPLE_ID = 53     # generator naming an instrument zone's sample
SAMPLE_PADDING = 46  # zero points after each sample, as soundfonts have them
MONO, RIGHT, LEFT, LINKED = 1, 2, 4, 8

# The soundfont's hydra: each chunk of records, its layout and field names.
RECORDS = {
    'phdr': ('<20sHHHIII', 'name program bank bag library genre morphology'),
    'pbag': ('<HH', 'gen mod'),
    'pmod': ('<HHhHH', 'source dest amount amount_source transform'),
    'pgen': ('<HH', 'oper amount'),
    'inst': ('<20sH', 'name bag'),
    'ibag': ('<HH', 'gen mod'),
    'imod': ('<HHhHH', 'source dest amount amount_source transform'),
    'igen': ('<HH', 'oper amount'),
    'shdr': ('<20sIIIIIBbHH', 'name start end loop_start loop_end rate pitch correction link type'),
}
HEADERS = {'p': 'phdr', 'i': 'inst'}  # presets' and instruments' records, by their chunks' prefix


# --- Songs -------------------------------------------------------------------

def song_notes(data, notes=None):
    """Adds to `notes`, {(bank, program): {(key, velocity)}}, every note the
    standard MIDI file `data` plays, under the preset its channel has then."""
    notes = {} if notes is None else notes
    if data[:4] != b'MThd':
        raise ValueError('not a MIDI file')
    tracks = struct.unpack('>H', data[10:12])[0]
    events = []  # (tick, track, order, status, data1, data2)
    at = 8 + struct.unpack('>I', data[4:8])[0]
    for track in range(tracks):
        if data[at:at + 4] != b'MTrk':
            raise ValueError('a track is missing')
        end = min(len(data), at + 8 + struct.unpack('>I', data[at + 4:at + 8])[0])
        at += 8
        tick = running = 0

        def number():
            nonlocal at
            value = 0
            while at < end:
                byte = data[at]
                at += 1
                value = (value << 7) | (byte & 0x7f)
                if not byte & 0x80:
                    break
            return value

        while at < end:
            tick += number()
            status = data[at]
            if status & 0x80:
                at += 1
            else:
                status = running
            if status in (0xff, 0xf0, 0xf7):  # meta events and system exclusive: skipped
                at += status == 0xff  # the meta event's type
                length = number()  # read before `at` moves past it
                at += length
            elif status >= 0x80:
                running = status
                two = status & 0xf0 not in (0xc0, 0xd0)
                events.append((tick, track, len(events), status, data[at], data[at + 1] if two else 0))
                at += 2 if two else 1
            else:
                raise ValueError('an event without a status')
        at = end
    # FluidSynth's player sends a tick's events track by track.
    events.sort()
    bank = [0] * 16
    program = [0] * 16
    for _, _, _, status, data1, data2 in events:
        channel, kind = status & 0x0f, status & 0xf0
        if kind == 0xc0:
            program[channel] = data1
        elif kind == 0xb0 and data1 == 0:
            bank[channel] = data2  # the MSB alone selects, as in FluidSynth's GS mode; CC32 is ignored
        elif kind == 0x90 and data2 > 0:
            preset = (DRUM_BANK, program[channel]) if channel == DRUM_CHANNEL else (bank[channel], program[channel])
            notes.setdefault(preset, set()).add((data1, data2))
    return notes


# --- Soundfont ---------------------------------------------------------------

def chunks(data, at, end):
    """{id: bytes} of the chunks in data[at:end], LISTs under their type."""
    found = {}
    while at + 8 <= end:
        kind, size = data[at:at + 4], struct.unpack('<I', data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + size]
        found[body[:4].decode() if kind == b'LIST' else kind.decode()] = body
        at += 8 + size + (size & 1)
    return found


def chunk(kind, body):
    return kind.encode() + struct.pack('<I', len(body)) + body + b'\0' * (len(body) & 1)


def read_soundfont(data):
    if data[:4] != b'RIFF' or data[8:12] != b'sfbk':
        raise ValueError('not a soundfont')
    top = chunks(data, 12, 8 + struct.unpack('<I', data[4:8])[0])
    sdta, pdta = chunks(top['sdta'], 4, len(top['sdta'])), chunks(top['pdta'], 4, len(top['pdta']))
    font = {'info': top['INFO'][4:], 'smpl': sdta['smpl'], 'sm24': sdta.get('sm24')}
    for kind, (layout, fields) in RECORDS.items():
        size = struct.calcsize(layout)
        font[kind] = [dict(zip(fields.split(), struct.unpack_from(layout, pdta[kind], at)))
                      for at in range(0, len(pdta[kind]), size)]
    return font


def write_soundfont(font):
    sdta = chunk('smpl', font['smpl']) + (chunk('sm24', font['sm24']) if font['sm24'] is not None else b'')
    pdta = b''.join(chunk(kind, b''.join(struct.pack(layout, *(r[f] for f in fields.split())) for r in font[kind]))
                    for kind, (layout, fields) in RECORDS.items())
    body = b'sfbk' + chunk('LIST', b'INFO' + font['info']) + chunk('LIST', b'sdta' + sdta) + chunk('LIST', b'pdta' + pdta)
    return chunk('RIFF', body)


def zones(font, prefix, index):
    """The zones of preset or instrument `index`: (generators, modulators)."""
    headers, bags = font[HEADERS[prefix]], font[prefix + 'bag']
    for bag in range(headers[index]['bag'], headers[index + 1]['bag']):
        yield (font[prefix + 'gen'][bags[bag]['gen']:bags[bag + 1]['gen']],
               font[prefix + 'mod'][bags[bag]['mod']:bags[bag + 1]['mod']])


def inside(gens, key, velocity):
    for gen in gens:
        if gen['oper'] in (KEY_RANGE, VEL_RANGE):
            low, high = gen['amount'] & 0xff, gen['amount'] >> 8
            if not low <= (key if gen['oper'] == KEY_RANGE else velocity) <= high:
                return False
    return True


def kept_zones(font, prefix, index, terminal, notes):
    """The zones of a preset or instrument to keep for `notes`, as
    (generators, modulators, the notes falling in them): its global zone
    (the first one, without the terminal generator), and those that a note
    falls in."""
    kept = []
    for n, (gens, mods) in enumerate(zones(font, prefix, index)):
        if gens and gens[-1]['oper'] == terminal:
            played = {(k, v) for k, v in notes if inside(gens, k, v)}
            if played:
                kept.append((gens, mods, played))
        elif n == 0:
            kept.append((gens, mods, set()))
    return kept


def cut(font, notes):
    """The soundfont of `font` holding what `notes` ({(bank, program):
    {(key, velocity)}}) play."""
    presets = {(p['bank'], p['program']): i for i, p in enumerate(font['phdr'][:-1])}
    wanted = {}  # preset index -> notes
    for (bank, program), played in notes.items():
        # FluidSynth's fallback for a preset the font lacks.
        found = presets.get((bank, program))
        if found is None:
            found = presets.get((DRUM_BANK, 0) if bank == DRUM_BANK else (0, program))
        if found is not None:
            wanted.setdefault(found, set()).update(played)

    out = {'info': font['info'], 'sm24': None if font['sm24'] is None else bytearray()}
    for kind in RECORDS:
        out[kind] = []

    def add(prefix, header, kept, terminal, index_of):
        header = dict(header, bag=len(out[prefix + 'bag']))
        out[HEADERS[prefix]].append(header)
        for gens, mods, played in kept:
            out[prefix + 'bag'].append({'gen': len(out[prefix + 'gen']), 'mod': len(out[prefix + 'mod'])})
            for gen in gens:
                if gen['oper'] == terminal:
                    gen = dict(gen, amount=index_of(gen['amount'], played))
                out[prefix + 'gen'].append(gen)
            out[prefix + 'mod'].extend(mods)

    # Instruments and samples are numbered in the order the presets reach them.
    instruments = {}  # old index -> (new index, notes)
    inst_zones = []
    samples = {}      # old index -> new index

    def instrument(old, played):
        if old not in instruments:
            instruments[old] = (len(instruments), set())
        instruments[old][1].update(played)
        return instruments[old][0]

    for index in sorted(wanted):
        add('p', font['phdr'][index], kept_zones(font, 'p', index, INSTRUMENT, wanted[index]), INSTRUMENT, instrument)
    for old, (new, played) in sorted(instruments.items(), key=lambda item: item[1][0]):
        add('i', font['inst'][old], kept_zones(font, 'i', old, SAMPLE_ID, played), SAMPLE_ID,
            lambda s, _: samples.setdefault(s, len(samples)))

    # The samples' points, each followed by its padding, the headers moved with them.
    smpl = bytearray()
    for old in samples:
        h = font['shdr'][old]
        move = len(smpl) // 2 - h['start']
        smpl += font['smpl'][h['start'] * 2:h['end'] * 2] + bytes(2 * SAMPLE_PADDING)
        if out['sm24'] is not None:
            out['sm24'] += font['sm24'][h['start']:h['end']] + bytes(SAMPLE_PADDING)
        h = dict(h, start=h['start'] + move, end=h['end'] + move,
                 loop_start=h['loop_start'] + move, loop_end=h['loop_end'] + move)
        if h['type'] & (RIGHT | LEFT | LINKED):
            if h['link'] in samples:
                h['link'] = samples[h['link']]
            else:  # its partner is not played: it stands alone
                h['link'], h['type'] = 0, (h['type'] & ~(RIGHT | LEFT | LINKED)) | MONO
        out['shdr'].append(h)
    out['smpl'] = bytes(smpl)

    # The terminal records, pointing past the last real one.
    out['phdr'].append(dict(font['phdr'][-1], bag=len(out['pbag'])))
    out['inst'].append(dict(font['inst'][-1], bag=len(out['ibag'])))
    for prefix in 'pi':
        out[prefix + 'bag'].append({'gen': len(out[prefix + 'gen']), 'mod': len(out[prefix + 'mod'])})
        out[prefix + 'gen'].append(font[prefix + 'gen'][-1])
        out[prefix + 'mod'].append(font[prefix + 'mod'][-1])
    out['shdr'].append(font['shdr'][-1])
    return out


def main(argv):
    if len(argv) < 4:
        sys.exit(f'usage: {argv[0]} OUT.sf2 FONT.sf2 SONG.mid...')
    notes = {}
    for song in argv[3:]:
        with open(song, 'rb') as f:
            song_notes(f.read(), notes)
    with open(argv[2], 'rb') as f:
        font = read_soundfont(f.read())
    data = write_soundfont(cut(font, notes))
    with open(argv[1], 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main(sys.argv)
