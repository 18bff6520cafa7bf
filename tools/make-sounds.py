#!/usr/bin/env python3
"""Makes the sample operator sounds in samples/sounds/.

Everything here is synthesised from sine partials with simple envelopes, so
the sounds are our own: a two-tone pre-announcement chime, a key beep, a
route-setting chime (WAV) and a short jingle (standard MIDI file).
Standard library only; run again to regenerate identical files.
"""
import math
import os
import struct
import sys
import wave

RATE = 22050


def bell(freq, dur, amp=0.5, decay=3.0):
    """A soft bell: fundamental with two inharmonic partials, fast attack."""
    n = int(RATE * dur)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.005) * math.exp(-decay * t)
        s = (math.sin(2 * math.pi * freq * t)
             + 0.35 * math.sin(2 * math.pi * freq * 2.76 * t) * math.exp(-4 * t)
             + 0.15 * math.sin(2 * math.pi * freq * 5.40 * t) * math.exp(-8 * t))
        out.append(amp * env * s / 1.5)
    return out


def beep(freq, dur, amp=0.4):
    n = int(RATE * dur)
    ramp = int(RATE * 0.004)
    out = []
    for i in range(n):
        env = min(1.0, i / ramp, (n - i) / ramp)
        out.append(amp * env * math.sin(2 * math.pi * freq * i / RATE))
    return out


def mix(total, parts):
    """parts: (start seconds, samples) placed into a buffer of total seconds."""
    buf = [0.0] * int(RATE * total)
    for start, samples in parts:
        off = int(RATE * start)
        for i, s in enumerate(samples):
            if off + i < len(buf):
                buf[off + i] += s
    return buf


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples)
        w.writeframes(frames)


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def write_midi(path, notes, tempo_us=500000, division=480, program=10):
    """notes: (start beat, length beats, key, velocity) on channel 0."""
    events = []
    for start, length, key, vel in notes:
        events.append((int(start * division), 1, bytes([0x90, key, vel])))
        events.append((int((start + length) * division), 0, bytes([0x80, key, 0])))
    events.sort(key=lambda e: (e[0], e[1]))
    track = vlq(0) + b"\xFF\x51\x03" + struct.pack(">I", tempo_us)[1:]
    track += vlq(0) + bytes([0xC0, program])
    now = 0
    for tick, _, data in events:
        track += vlq(tick - now) + data
        now = tick
    track += vlq(0) + b"\xFF\x2F\x00"
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, division))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "samples", "sounds")
    os.makedirs(out, exist_ok=True)
    # Pre-announcement chime: a high then a lower bell, ringing out.
    write_wav(os.path.join(out, "chime_dingdong.wav"),
              mix(1.6, [(0.0, bell(784.0, 1.0)), (0.45, bell(622.3, 1.15))]))
    # Key beep: short and plain.
    write_wav(os.path.join(out, "beep.wav"), beep(1318.5, 0.09))
    # Route-setting chime: three rising bells.
    write_wav(os.path.join(out, "route_chime.wav"),
              mix(1.3, [(0.0, bell(523.3, 0.7, 0.4, 5)), (0.16, bell(659.3, 0.7, 0.4, 5)),
                        (0.32, bell(784.0, 0.98, 0.45, 4))]))
    # Jingle on a music box (General MIDI program 11).
    melody = [(0, 1, 72), (1, 1, 76), (2, 1, 79), (3, 1, 84), (4, 0.5, 83), (4.5, 0.5, 79),
              (5, 1, 81), (6, 2, 79)]
    notes = [(s, l, k, 96) for s, l, k in melody] + [(0, 4, 48, 64), (4, 4, 55, 64)]
    write_midi(os.path.join(out, "jingle.mid"), notes)


if __name__ == "__main__":
    main()
