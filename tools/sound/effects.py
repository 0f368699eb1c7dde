# SPDX-License-Identifier: GPL-3.0-or-later
# The game's non-speech sounds, synthesised from a seed: crowds, hoofbeats,
# bells, till, clicks, the banner boom, the bugle and the horses.
import os
import subprocess

import numpy as np
from scipy import signal

import speech
import wav8

SR = wav8.RATE
NYQ = SR / 2


def secs(n):
    return int(round(n * SR))


def tt(n):
    return np.arange(n) / SR


def sos_band(lo, hi, order=2):
    return signal.butter(order, [lo / NYQ, hi / NYQ], btype="band", output="sos")


def sos_low(f, order=2):
    return signal.butter(order, f / NYQ, btype="low", output="sos")


def sos_high(f, order=2):
    return signal.butter(order, f / NYQ, btype="high", output="sos")


def circ(sos, x):
    """Filters a loop as if it had always been playing, so its seam stays clean."""
    return signal.sosfilt(sos, np.concatenate([x, x]))[len(x):]


def wrap_add(buf, seg, pos):
    """Adds seg into a loop at pos, carrying what runs off the end to the start."""
    n = len(buf)
    pos %= n
    first = min(len(seg), n - pos)
    buf[pos:pos + first] += seg[:first]
    rest = seg[first:]
    while len(rest):
        k = min(len(rest), n)
        buf[:k] += rest[:k]
        rest = rest[k:]


def start_at_quiet(x):
    """Turns a loop so it starts on a zero crossing in its quietest moment. The
    game starts a loop again only on the frame after it ended, so a short gap
    falls at the seam; starting and ending near zero keeps that gap silent."""
    n = len(x)
    w = secs(0.03)
    energy = np.convolve(np.concatenate([x[-w:], x, x[:w]]) ** 2, np.ones(2 * w + 1), "valid")[:n]
    crossings = np.nonzero(np.signbit(x) != np.signbit(np.roll(x, 1)))[0]
    best = crossings[np.argmin(energy[crossings] + 1e3 * np.maximum(np.abs(x[crossings]),
                                                                    np.abs(np.roll(x, 1)[crossings])))]
    return np.roll(x, -int(best))


def circ_reverb(x, rng, decay_s, wet):
    """Open-air reflections by circular convolution with a decaying noise tail."""
    n = len(x)
    m = min(n - 1, secs(decay_s * 1.5))
    ir = rng.standard_normal(m) * np.exp(-tt(m) * 6.9 / decay_s)
    ir = signal.sosfilt(sos_low(2500), ir)
    ir /= np.sqrt(np.sum(ir ** 2))
    tail = np.fft.irfft(np.fft.rfft(x) * np.fft.rfft(ir, n), n)
    return x * (1 - wet) + tail * wet * 1.5


def harmonic(f0, amp_tilt=1.0, max_f=3700.0):
    """A voiced source following the pitch track f0 (Hz per sample), band-limited."""
    phase = 2 * np.pi * np.cumsum(f0) / SR
    out = np.zeros(len(f0))
    k = 1
    while True:
        alive = f0 * k < max_f
        if not alive.any():
            break
        out += np.where(alive, np.sin(k * phase), 0.0) / k ** amp_tilt
        k += 1
    return out


def resonate(x, freqs, bws, gains=None):
    """Parallel two-pole resonators: the formants of a voice or a body."""
    out = np.zeros(len(x))
    for i, (f, bw) in enumerate(zip(freqs, bws)):
        if f >= NYQ - 50:
            continue
        r = np.exp(-np.pi * bw / SR)
        a = [1, -2 * r * np.cos(2 * np.pi * f / SR), r * r]
        g = 1.0 if gains is None else gains[i]
        out += g * signal.lfilter([1 - r], a, x)
    return out


# --- crowds -----------------------------------------------------------------

VOWELS = [(730, 1090, 2440), (270, 2290, 3010), (530, 1840, 2480), (570, 840, 2410),
          (440, 1020, 2240), (300, 870, 2240), (660, 1720, 2410), (490, 1350, 1690),
          (640, 1190, 2390), (400, 1900, 2550)]


def syllable(rng, f0, dur, tract, shout):
    n = secs(dur)
    t = tt(n)
    glide = rng.uniform(-0.12, 0.08) if not shout else rng.uniform(-0.05, 0.25)
    track = f0 * (1 + glide * t / dur) * (1 + 0.01 * rng.standard_normal() * np.sin(2 * np.pi * 5 * t))
    src = harmonic(track, amp_tilt=1.3 if not shout else 0.9)
    src += 0.08 * rng.standard_normal(n)
    v = VOWELS[rng.integers(len(VOWELS))]
    y = resonate(src, [f * tract for f in v], [90, 110, 160], [1.0, 0.6, 0.3])
    att = min(n // 3, secs(0.03 if not shout else 0.06))
    env = np.ones(n)
    env[:att] = np.linspace(0, 1, att) ** 1.5
    env *= np.linspace(1, 0.25, n) ** 0.5 if not shout else np.ones(n)
    env[-att:] *= np.linspace(1, 0, att)
    y *= env
    # a consonant at the onset
    cn = min(n, secs(rng.uniform(0.015, 0.05)))
    burst = rng.standard_normal(cn) * np.linspace(1, 0, cn) * rng.uniform(0.02, 0.15)
    y[:cn] += signal.sosfilt(sos_band(1500, 3600), burst)
    return y / (np.max(np.abs(y)) + 1e-9)


def babble(rng, length, talkers, f0_lo, f0_hi, shout_share, syl=(0.1, 0.28), pause=0.12,
           far=(700, 3300)):
    """A crowd of independent talkers, added round the loop so it has no seam."""
    out = np.zeros(length)
    for _ in range(talkers):
        voice = np.zeros(length)
        female = rng.random() < 0.45
        base = rng.uniform(f0_lo, f0_hi) * (1.7 if female else 1.0)
        tract = rng.uniform(1.1, 1.2) if female else rng.uniform(0.92, 1.02)
        shouter = rng.random() < shout_share
        pos = int(rng.integers(length))
        end = pos + length
        while pos < end:
            if shouter:
                dur = rng.uniform(0.25, 0.7)
                f0 = base * rng.uniform(1.3, 1.8)
            else:
                dur = rng.uniform(*syl)
                f0 = base * rng.uniform(0.9, 1.15)
            seg = syllable(rng, f0, dur, tract, shouter) * rng.uniform(0.5, 1.0)
            wrap_add(voice, seg, pos)
            pos += len(seg) + secs(rng.exponential(pause))
            if rng.random() < 0.12:
                pos += secs(rng.uniform(0.3, 1.2))
        voice = circ(sos_low(rng.uniform(*far)), voice)
        out += voice * rng.uniform(0.25, 1.0)
    return out


def noise_bed(rng, length, lo, hi, wobble_hz, depth):
    """Broadband roar with a slow swell; the swell's period divides the loop."""
    x = circ(sos_band(lo, hi), rng.standard_normal(length))
    cycles = max(1, round(wobble_hz * length / SR))
    env = 1 + depth * np.sin(2 * np.pi * cycles * np.arange(length) / length + rng.uniform(0, 6.28))
    return x * env


def crowd_loop(seed, seconds, talkers, f0, shout, bed, reverb, far=(700, 3300), pause=0.12):
    rng = np.random.default_rng(seed)
    n = secs(seconds)
    x = babble(rng, n, talkers, f0[0], f0[1], shout, pause=pause, far=far)
    x /= np.sqrt(np.mean(x ** 2))
    if bed:
        b = noise_bed(rng, n, 150, 2200, 0.5, 0.3)
        x += bed * b / np.sqrt(np.mean(b ** 2))
    x = circ_reverb(x, rng, reverb, 0.35)
    return circ(sos_high(90), x)


# --- hoofbeats ---------------------------------------------------------------

def hoof(rng, strength):
    n = secs(0.09)
    t = tt(n)
    f = rng.uniform(85, 130)
    thud = np.sin(2 * np.pi * f * t * (1 - 0.3 * t / 0.09)) * np.exp(-t / 0.022)
    knock = np.sin(2 * np.pi * rng.uniform(320, 420) * t) * np.exp(-t / 0.008) * 0.5
    dirt = signal.sosfilt(sos_band(300, 1800), rng.standard_normal(n)) * np.exp(-t / 0.012) * 0.35
    click = np.zeros(n)
    click[:24] = signal.sosfilt(sos_high(1800), rng.standard_normal(24)) * np.linspace(1, 0, 24) * 0.3
    return (thud + knock + dirt + click) * strength


def gallop(seed):
    """Four-beat gallop: hind, hind, fore, fore, then the moment of suspension."""
    rng = np.random.default_rng(seed)
    stride = 0.43
    strides = 10
    n = secs(stride * strides)
    out = np.zeros(n)
    beats = [(0.0, 0.8), (0.07, 0.9), (0.165, 0.75), (0.23, 1.0)]
    for horse, (phase, gain) in enumerate([(0.0, 1.0), (0.47, 0.22), (0.71, 0.12)]):
        for s in range(strides):
            for off, amp in beats:
                jitter = rng.normal(0, 0.004)
                pos = secs((s + phase) * stride + off + jitter)
                wrap_add(out, hoof(rng, amp * gain * rng.uniform(0.85, 1.1)), pos)
            if horse == 0:  # the breath a galloping horse blows out once a stride
                m = secs(0.12)
                puff = signal.sosfilt(sos_band(250, 1200), rng.standard_normal(m))
                puff *= np.sin(np.pi * np.arange(m) / m) ** 2 * 0.12
                wrap_add(out, puff, secs(s * stride + 0.3))
    return circ(sos_high(50), out)


# --- bells, till, clicks, boom -----------------------------------------------

def bell_strike(n, freqs, decays, amps, rng):
    t = tt(n)
    y = np.zeros(n)
    for f, d, a in zip(freqs, decays, amps):
        y += a * np.sin(2 * np.pi * f * t + rng.uniform(0, 6.28)) * np.exp(-t / d)
    return y


def gate_bell(seed):
    """The starting-gate bell: an electric bell hammered while the gates fly open."""
    rng = np.random.default_rng(seed)
    n = secs(2.6)
    out = np.zeros(n)
    base = 1040.0
    freqs = [base, base * 2.32, base * 2.95, base * 3.48]
    ring = 1.9
    hits = np.arange(0.0, ring, 1 / 21.0)
    for h in hits:
        pos = max(0, secs(h + rng.normal(0, 0.0015)))
        seg = bell_strike(n - pos, freqs, [0.7, 0.3, 0.18, 0.1], [1, 0.5, 0.35, 0.2], rng)
        out[pos:] += seg * rng.uniform(0.1, 0.14)
    # the clapper's buzz against the gong
    buzz_n = secs(ring)
    buzz = signal.sosfilt(sos_band(1800, 3500), rng.standard_normal(buzz_n))
    buzz *= (0.5 + 0.5 * np.sin(2 * np.pi * 21 * tt(buzz_n))) ** 4 * 0.08
    out[:buzz_n] += buzz
    # the gates banging open
    m = secs(0.25)
    t = tt(m)
    clang = signal.sosfilt(sos_band(300, 2500), rng.standard_normal(m)) * np.exp(-t / 0.05)
    clang += np.sin(2 * np.pi * 70 * t) * np.exp(-t / 0.06) * 0.8
    out[secs(0.05):secs(0.05) + m] += clang * 0.6
    out[-secs(0.05):] *= np.linspace(1, 0, secs(0.05))
    return out


def cash(seed):
    """A till: the key and the drawer ("ka"), then the bell ("ching") and coins."""
    rng = np.random.default_rng(seed)
    n = secs(1.1)
    out = np.zeros(n)
    for at, amp in [(0.0, 0.7), (0.035, 0.5), (0.09, 1.0)]:
        m = secs(0.05)
        t = tt(m)
        k = signal.sosfilt(sos_band(700, 3200), rng.standard_normal(m)) * np.exp(-t / 0.008)
        k += np.sin(2 * np.pi * 180 * t) * np.exp(-t / 0.02) * 0.6
        out[secs(at):secs(at) + m] += k * amp
    at = secs(0.13)
    freqs = [1660, 1672, 2490, 3310, 3730]
    out[at:] += bell_strike(n - at, freqs, [0.45, 0.45, 0.3, 0.18, 0.1], [0.8, 0.8, 0.6, 0.4, 0.2], rng) * 0.55
    for _ in range(7):
        pos = secs(rng.uniform(0.17, 0.55))
        m = secs(0.03)
        t = tt(m)
        coin = np.sin(2 * np.pi * rng.uniform(2600, 3600) * t) * np.exp(-t / 0.006) * rng.uniform(0.1, 0.25)
        out[pos:pos + m] += coin
    out[-secs(0.08):] *= np.linspace(1, 0, secs(0.08))
    return out


def click(seed, freq, decay, length):
    rng = np.random.default_rng(seed)
    n = secs(length)
    t = tt(n)
    y = np.sin(2 * np.pi * freq * t) * np.exp(-t / decay)
    y += np.sin(2 * np.pi * freq * 1.51 * t) * np.exp(-t / (decay * 0.6)) * 0.4
    y[:16] += signal.sosfilt(sos_high(2000), rng.standard_normal(16)) * np.linspace(1, 0, 16) * 0.5
    y[-secs(0.004):] *= np.linspace(1, 0, secs(0.004))
    return y


def explode(seed):
    """The banner's arrival: a rising whoosh that lands in a boom."""
    rng = np.random.default_rng(seed)
    w = secs(0.38)
    noise = rng.standard_normal(w)
    whoosh = np.zeros(w)
    step = 160
    for i in range(0, w, step):  # a band-pass swept upward, block by block
        frac = i / w
        fc = 300 * (10 ** (frac * 1.0))
        seg = signal.sosfilt(sos_band(fc * 0.6, min(fc * 1.8, 3800)), noise[max(0, i - 400):i + step])
        whoosh[i:i + step] = seg[-len(whoosh[i:i + step]):]
    whoosh *= np.linspace(0.05, 1, w) ** 2
    b = secs(1.3)
    t = tt(b)
    f = 45 + 110 * np.exp(-t / 0.12)
    boom = np.sin(2 * np.pi * np.cumsum(f) / SR) * np.exp(-t / 0.32)
    crack = signal.sosfilt(sos_low(1400), rng.standard_normal(b)) * np.exp(-t / 0.18) * 0.9
    crack += signal.sosfilt(sos_high(1500), rng.standard_normal(b)) * np.exp(-t / 0.02) * 0.6
    body = np.tanh(2.2 * (boom * 1.2 + crack))
    out = np.zeros(w + b)
    out[:w] = whoosh * 0.6
    out[w:] += body
    out[-secs(0.1):] *= np.linspace(1, 0, secs(0.1))
    return out


# --- the bugle ------------------------------------------------------------------

def brass_note(freq, dur, rng, accent=1.0):
    """A valveless brass note: it scoops up to pitch and brightens as it swells."""
    n = secs(dur)
    t = tt(n)
    att = min(secs(0.035), n // 4)
    rel = min(secs(0.06), n // 3)
    env = np.ones(n)
    env[:att] = np.linspace(0, 1, att) ** 0.7
    env[-rel:] *= np.linspace(1, 0, rel)
    env *= 1 - 0.12 * t / max(dur, 0.01)
    scoop = 1 - 0.035 * np.exp(-t / 0.025)
    vib = 1 + 0.004 * np.sin(2 * np.pi * 5.5 * t) * np.clip(t / 0.3, 0, 1)
    f0 = freq * scoop * vib
    phase = 2 * np.pi * np.cumsum(f0) / SR
    y = np.zeros(n)
    k = 1
    while freq * k < 3700:
        bright = env ** (0.6 + 0.35 * k)  # upper partials come in only when it is loud
        y += np.sin(k * phase) * bright / k ** 0.55
        k += 1
    y += 0.02 * rng.standard_normal(n) * env
    return y * accent


def post_call(seed):
    """A fanfare on a bugle's natural notes, calling the field to the post."""
    rng = np.random.default_rng(seed)
    c = 261.63 * 1.5  # a bugle in G: G4 D5 G5 B5 D6 are its open notes
    G4, D5, G5, B5, D6 = c * 1.0, c * 1.5, c * 2.0, c * 2.5, c * 3.0
    beat = 0.115
    tune = [
        (G4, 1), (G4, 0.5), (D5, 0.5), (G5, 1), (B5, 1), (G5, 1), (D5, 2),
        (None, 0.5),
        (D5, 0.5), (G5, 0.5), (B5, 0.5), (D6, 2), (B5, 0.5), (G5, 0.5), (D5, 1),
        (None, 0.5),
        (G5, 0.5), (B5, 0.5), (D6, 1), (D6, 0.5), (D6, 0.5), (B5, 1), (G5, 1), (D5, 1), (G5, 3.5),
    ]
    parts = []
    for freq, beats in tune:
        dur = beats * beat * 2
        if freq is None:
            parts.append(np.zeros(secs(dur)))
            continue
        note = brass_note(freq, dur * 0.93, rng)
        parts.append(np.concatenate([note, np.zeros(secs(dur) - len(note))]))
    y = np.concatenate(parts)
    # the bell of the horn and a little of the paddock's air
    y = resonate(y, [1200, 2600], [900, 1200], [0.6, 0.3]) * 0.4 + y * 0.6
    y = circ_reverb(np.concatenate([y, np.zeros(secs(0.6))]), rng, 0.7, 0.25)
    fade = secs(0.3)
    y[-fade:] *= np.linspace(1, 0, fade)
    return y


# --- horses -------------------------------------------------------------------

def whinny(rng, dur, f_start, f_end, vib_rate, nicker_tail):
    """Squeal that falls in pitch, pulsing faster and deeper as it falls."""
    n = secs(dur)
    t = tt(n)
    u = t / dur
    rise = np.clip(t / 0.07, 0, 1)
    f0 = (f_start * 0.75 + f_start * 0.25 * rise) * (f_end / f_start) ** (u ** 1.4)
    depth = 0.03 + 0.12 * u
    rate = vib_rate * (1 + 0.5 * u)
    wob = np.sin(2 * np.pi * np.cumsum(rate) / SR)
    # a living throat wavers: slow random jitter of pitch and loudness
    jitter = signal.sosfilt(sos_low(25), rng.standard_normal(n))
    jitter /= np.max(np.abs(jitter)) + 1e-9
    f0 = f0 * (1 + depth * wob) * (1 + 0.02 * jitter)
    src = harmonic(f0, amp_tilt=1.0) * (1 + 0.25 * jitter)
    src += 0.3 * signal.sosfilt(sos_band(600, 3500), rng.standard_normal(n)) * (0.3 + np.exp(-t / 0.15))
    y = resonate(src, [950, 1900, 3100], [300, 400, 500], [1, 0.7, 0.35]) + 0.15 * src
    env = np.clip(t / 0.04, 0, 1) * (1 - u) ** 0.6 * (0.65 + 0.35 * (0.5 + 0.5 * wob))
    y *= env
    if nicker_tail:
        y = np.concatenate([y, nicker(rng, 0.5, 150) * 0.5])
    return y


def nicker(rng, dur, f0):
    """A low fluttering call from the throat, pulsing about ten times a second."""
    n = secs(dur)
    t = tt(n)
    track = f0 * (1 - 0.2 * t / dur) * (1 + 0.05 * np.sin(2 * np.pi * 9 * t))
    src = harmonic(track, amp_tilt=1.1) + 0.2 * rng.standard_normal(n)
    y = resonate(src, [500, 1300, 2500], [200, 300, 400], [1, 0.5, 0.25])
    pulse = (0.5 + 0.5 * np.sin(2 * np.pi * 10 * t - np.pi / 2)) ** 2
    y *= pulse * np.clip(t / 0.03, 0, 1) * (1 - t / dur) ** 0.8
    return y


def snort(rng, dur, flutter):
    """Air blown hard through the nostrils: band-passed noise with a flutter."""
    n = secs(dur)
    t = tt(n)
    x = signal.sosfilt(sos_band(180, 2200), rng.standard_normal(n))
    x = resonate(x, [420, 1100], [250, 400], [1, 0.5]) * 0.5 + x * 0.5
    am = 1 + 0.6 * np.sin(2 * np.pi * flutter * t)
    env = np.clip(t / 0.02, 0, 1) * np.exp(-t / (dur * 0.35))
    return x * am * env


def horse(seed, kind):
    rng = np.random.default_rng(seed)
    gap = lambda s: np.zeros(secs(s))  # noqa: E731
    if kind == 1:
        y = whinny(rng, 1.35, 1050, 420, 11, False)
    elif kind == 2:
        y = np.concatenate([snort(rng, 0.32, 38), gap(0.15), snort(rng, 0.45, 31) * 0.8])
    elif kind == 3:
        y = np.concatenate([whinny(rng, 1.1, 1250, 520, 12, True), gap(0.1), snort(rng, 0.3, 35) * 0.6])
    else:
        y = np.concatenate([nicker(rng, 0.75, 130), gap(0.12), snort(rng, 0.35, 34) * 0.7])
    y = np.concatenate([y, np.zeros(secs(0.05))])
    return circ_reverb(y, rng, 0.25, 0.15)


# --- the crowd's shout -------------------------------------------------------------

def come_on(seed, work):
    """ "Come on!" from a stand full of voices over a roar: many pitches and
    timings of several synthetic voices, so no single one stands out."""
    rng = np.random.default_rng(seed)
    text = "Come on!"
    voices = []
    fl = [("rms", 95), ("awb", 110), ("kal16", 120), ("slt", 190), ("rms", 125), ("awb", 140)]
    for k, (voice, f0) in enumerate(fl):
        raw = os.path.join(work, f"comeon_{k}.wav")
        subprocess.run(["flite", "-voice", voice, "--setf", f"int_f0_target_mean={f0 * 1.6:.0f}",
                        "--setf", "int_f0_target_stddev=40",
                        "--setf", f"duration_stretch={rng.uniform(0.78, 0.92):.2f}",
                        "-t", text, "-o", raw], check=True)
        voices.append(raw)
    n = secs(1.5)
    mix = np.zeros(n)
    for k, raw in enumerate(voices * 2):
        cents = int(rng.integers(-250, 250))
        x = speech.sox_to_float(raw, os.path.join(work, f"comeon_s{k}.wav"),
                                ["pitch", str(cents), "sinc", "120-3600",
                                 "compand", "0.002,0.1", "-60,-60,-30,-14,0,-6", "0", "-90", "0.02",
                                 "rate", "-v", "8000"])
        x = speech.trim(x, lead=0.0, tail=0.05)
        x = circ(sos_low(rng.uniform(1800, 3500)), np.concatenate([x, np.zeros(200)]))
        pos = secs(0.05 + rng.uniform(0, 0.04))
        seg = x[:n - pos] / (np.max(np.abs(x)) + 1e-9) * rng.uniform(0.4, 1.0)
        mix[pos:pos + len(seg)] += seg
    roar = crowd_loop(seed + 1, 1.5, 30, (110, 180), 0.8, 0.8, 0.5)
    swell = np.interp(tt(n), [0, 0.12, 1.0, 1.5], [0.2, 1.0, 0.7, 0.0])
    y = mix / np.sqrt(np.mean(mix ** 2)) + 0.3 * roar / np.sqrt(np.mean(roar ** 2)) * swell
    y = circ_reverb(y, rng, 0.4, 0.3)
    y[-secs(0.15):] *= np.linspace(1, 0, secs(0.15))
    return y


def make_all(seed, work):
    s = seed * 1000
    lv = speech.level
    out = {
        "crowd.wav": start_at_quiet(lv(crowd_loop(s + 1, 5.0, 70, (100, 170), 0.25, 0.5, 0.6,
                                                      far=(1000, 3500)), -17)),
        "maincrowd.wav": start_at_quiet(lv(crowd_loop(s + 2, 4.5, 55, (120, 190), 0.6, 0.8, 0.5,
                                                          far=(1200, 3500)), -16)),
        "background.wav": start_at_quiet(lv(crowd_loop(s + 3, 6.0, 40, (95, 150), 0.03, 0.15, 0.8,
                                                       far=(600, 2200), pause=0.2), -19)),
        "gallop.wav": start_at_quiet(lv(gallop(s + 4), -17)),
        "theiroffsound.wav": lv(gate_bell(s + 5), -15),
        "cash.wav": lv(cash(s + 6), -16),
        "click1.wav": lv(click(s + 7, 2300, 0.003, 0.03), -14),
        "click2.wav": lv(click(s + 8, 900, 0.008, 0.05), -14),
        "explode.wav": lv(explode(s + 9), -14),
        "postcall.wav": lv(post_call(s + 10), -16),
        "comeon.wav": lv(come_on(s + 11, work), -15),
    }
    for k in range(1, 5):
        out[f"horse{k}.wav"] = lv(horse(s + 20 + k, k), -16)
    return out
