"""The five effects and the music track, synthesised sample by sample and
encoded to MP3 with lame. Deterministic: no noise source but a seeded one."""

import math
import os
import random
import struct
import subprocess
import tempfile
import wave

RATE = 44100


def note(freq, dur, vol=0.5, attack=0.005, decay=None, harmonics=(1.0, 0.35, 0.12)):
    n = int(dur * RATE)
    decay = decay or dur
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-t * 4.0 / decay)
        s = 0.0
        for k, h in enumerate(harmonics, start=1):
            s += h * math.sin(2 * math.pi * freq * k * t)
        out.append(vol * env * s / sum(harmonics))
    return out


def mix(dst, src, at):
    start = int(at * RATE)
    if len(dst) < start + len(src):
        dst.extend([0.0] * (start + len(src) - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v
    return dst


def fade_edges(samples, ms=6):
    n = int(RATE * ms / 1000)
    for i in range(min(n, len(samples))):
        f = i / n
        samples[i] *= f
        samples[-1 - i] *= f
    return samples


def write_mp3(samples, path, bitrate=128, rate=None):
    peak = max(1e-9, max(abs(v) for v in samples))
    gain = 0.89 / peak if peak > 0.89 else 1.0
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "s.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, v * gain)) * 32000))
                                   for v in samples))
        resample = ["--resample", str(rate / 1000)] if rate else []
        subprocess.run(["lame", "--quiet", "-b", str(bitrate)] + resample +
                       ["--noreplaygain", "-t", wav, path], check=True)


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def click():
    s = note(1400, 0.05, vol=0.6, attack=0.001, decay=0.02, harmonics=(1.0, 0.2))
    return fade_edges(mix(s, note(700, 0.04, vol=0.3, attack=0.001, decay=0.02), 0))


def number_tap():
    return fade_edges(note(hz(79), 0.14, vol=0.6, attack=0.002, decay=0.08,
                           harmonics=(1.0, 0.5, 0.25, 0.1)))


def fanfare():
    s = []
    for k, m in enumerate([72, 76, 79, 84]):
        mix(s, note(hz(m), 0.5 if k < 3 else 0.9, vol=0.45, decay=0.5), k * 0.12)
    mix(s, note(hz(88), 0.9, vol=0.25, decay=0.6), 0.36)
    return fade_edges(s)


def creak(length=0.55):
    rnd = random.Random(7)
    n = int(length * RATE)
    s = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = 180 + 260 * t / length + 20 * math.sin(2 * math.pi * 9 * t)
        phase += 2 * math.pi * f / RATE
        env = math.sin(math.pi * t / length) ** 1.5
        s.append(0.35 * env * (0.7 * math.sin(phase) + 0.3 * math.sin(2 * phase)) +
                 0.05 * env * (rnd.random() * 2 - 1))
    return s


def door():
    s = creak()
    mix(s, note(hz(67), 0.4, vol=0.3, decay=0.3), 0.4)
    return fade_edges(s)


def door_coins():
    s = creak()
    for k, m in enumerate([88, 91, 93, 96, 91, 96]):
        mix(s, note(hz(m), 0.3, vol=0.3, attack=0.001, decay=0.15, harmonics=(1.0, 0.6)),
            0.35 + k * 0.07)
    return fade_edges(s)


def music():
    # 16 bars of 4 beats at 120 bpm = 32 s; a cheerful I-vi-IV-V loop.
    beat = 0.5
    chords = [[60, 64, 67], [57, 60, 64], [53, 57, 60], [55, 59, 62]]
    melody = [76, 79, 81, 79, 76, 74, 72, 74, 72, 76, 77, 76, 74, 72, 71, 74,
              76, 79, 84, 83, 81, 79, 77, 76, 74, 77, 76, 74, 72, 71, 72, 74]
    s = []
    for bar in range(16):
        ch = chords[bar % 4]
        t0 = bar * 4 * beat
        mix(s, note(hz(ch[0] - 12), 4 * beat, vol=0.22, decay=2.5), t0)
        for b in range(4):
            for m in ch:
                mix(s, note(hz(m), beat * 0.9, vol=0.07, decay=0.5), t0 + b * beat)
        for h in range(2):
            m = melody[(bar * 2 + h) % len(melody)]
            mix(s, note(hz(m), beat * 2 * 0.95, vol=0.18, decay=1.0, harmonics=(1.0, 0.25)),
                t0 + h * 2 * beat)
    total = int(16 * 4 * beat * RATE)
    # Fold the tail that rings past the loop point back onto the start, so
    # the loop has no seam.
    for i in range(total, len(s)):
        s[i - total] += s[i]
    s = s[:total]
    return s


def make_all(outdir):
    os.makedirs(outdir, exist_ok=True)
    for name, fn in [("button_click", click), ("button_number", number_tap), ("pass", fanfare),
                     ("opendoor", door), ("opendoor_coins", door_coins)]:
        write_mp3(fn(), os.path.join(outdir, name + ".mp3"))
    # Every note of the music lies below 3.2 kHz: at 22.05 kHz and 32 kbit/s
    # its spectrum stays within about 1 dB of the source, as at 96 kbit/s,
    # in a third of the bytes.
    write_mp3(music(), os.path.join(outdir, "music.mp3"), bitrate=32, rate=22050)
