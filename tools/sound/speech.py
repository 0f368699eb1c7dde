# SPDX-License-Identifier: GPL-3.0-or-later
# The announcer's voice: Festival's text analysis feeding the HTS voice
# cmu_us_slt_arctic_hts through hts_engine, shaped per delivery by sox,
# band-limited and brought down to 8 kHz.
import os
import subprocess
from concurrent.futures import ThreadPoolExecutor

import numpy as np

import wav8

HTS_VOICE = "/usr/share/festival/voices/us/cmu_us_slt_arctic_hts/hts/cmu_us_slt_arctic_hts.htsvoice"

# Delivery: speaking rate, pitch raise in semitones and weight of the pitch
# variance (hts_engine -r, -fm, -jf: the vocoder moves the pitch and leaves the
# formants where they are, so a raised voice stays an adult's), then sox shaping
# and a loudness target (dBFS RMS of the voiced part). Excited calls are faster,
# higher, livelier in pitch, compressed harder and brighter, so they carry over
# the crowd; calm ones sit lower and slower.
DELIVERIES = {
    "calm": dict(rate=0.97, semitones=-0.5, gv=1.0,
                 shape=["equalizer", "250", "1q", "+1"], level=-19.0),
    "med": dict(rate=1.07, semitones=1.5, gv=1.2,
                shape=["compand", "0.005,0.15", "-60,-60,-30,-24,0,-10", "0", "-90", "0.02",
                       "equalizer", "2200", "1q", "+2"], level=-17.5),
    "start": dict(rate=1.15, semitones=2.5, gv=1.35,
                  shape=["compand", "0.003,0.12", "-60,-60,-30,-20,0,-9", "0", "-90", "0.02",
                         "equalizer", "2200", "1q", "+3"], level=-16.5),
    "ex": dict(rate=1.22, semitones=4.0, gv=1.5,
               shape=["compand", "0.002,0.1", "-60,-60,-30,-17,0,-8", "0", "-90", "0.02",
                      "equalizer", "2300", "1q", "+4"], level=-15.5),
}

JOBS = min(8, os.cpu_count() or 1)


def _scheme_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def _festival_labels(items, workdir, tag):
    """items: (label path, text). One Festival process analyses them all and
    writes the HTS context labels that hts_engine speaks from."""
    lines = ["(voice_cmu_us_slt_arctic_hts)"]
    for path, text in items:
        lines.append(f"(hts_dump_feats (utt.synth (Utterance Text {_scheme_string(text)})) "
                     f'hts_feats_list "{path}")')
    script = os.path.join(workdir, f"batch{tag}.scm")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    subprocess.run(["festival", "--batch", script], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for path, _ in items:
        if not os.path.exists(path):
            raise RuntimeError(f"festival did not write {path}")


def hts(label, out, rate=1.0, semitones=0.0, gv=1.0):
    subprocess.run(["hts_engine", "-m", HTS_VOICE, "-r", f"{rate:.3f}", "-fm", f"{semitones:.2f}",
                    "-jf", f"{gv:.2f}", "-u", "0.5", "-ow", out, label], check=True)


def sox_to_float(src, dst, effects):
    """Runs sox repeatably and returns the result as float samples at 8 kHz."""
    subprocess.run(["sox", "-R", "-D", src, "-e", "floating-point", "-b", "32", dst] + effects,
                   check=True)
    with open(dst, "rb") as f:
        chunks, _ = wav8.parse(f.read())
    return np.frombuffer(chunks[b"data"], dtype="<f4").astype(np.float64)


def trim(x, lead=0.02, tail=0.08, floor_db=-42.0):
    """Cuts the synthesiser's silence so a call starts at once, with short fades."""
    frame = 80
    n = len(x) // frame
    env = np.sqrt(np.mean(x[:n * frame].reshape(n, frame) ** 2, axis=1) + 1e-12)
    active = np.nonzero(20 * np.log10(env / env.max()) > floor_db)[0]
    start = max(0, active[0] * frame - int(lead * wav8.RATE))
    end = min(len(x), (active[-1] + 1) * frame + int(tail * wav8.RATE))
    y = x[start:end].copy()
    fin, fout = int(0.004 * wav8.RATE), int(0.03 * wav8.RATE)
    y[:fin] *= np.linspace(0, 1, fin)
    y[-fout:] *= np.linspace(1, 0, fout)
    return y


def active_rms(x):
    """RMS over the 10 ms frames within 30 dB of the loudest, so pauses between
    words do not pull a clip's level down."""
    frame = 80
    n = len(x) // frame
    e = np.mean(x[:n * frame].reshape(n, frame) ** 2, axis=1)
    loud = e[e > e.max() * 1e-3]
    return float(np.sqrt(loud.mean()))


def level(x, rms_db, peak=0.95):
    """Scales to the loudness target unless that would clip; then to the peak."""
    gain = min(10 ** (rms_db / 20) / active_rms(x), peak / np.max(np.abs(x)))
    return x * gain


def render(jobs, workdir):
    """jobs: list of (key, delivery, text, extra semitones). Returns {key: samples}."""
    labels = [(os.path.join(workdir, f"clip{k}.lab"), text) for k, (_, _, text, _) in enumerate(jobs)]
    chunks = [labels[i::JOBS] for i in range(JOBS)]
    with ThreadPoolExecutor(JOBS) as pool:
        list(pool.map(lambda a: _festival_labels(a[1], workdir, a[0]),
                      [(i, c) for i, c in enumerate(chunks) if c]))

    def speak(k):
        key, d, _, extra = jobs[k]
        p = DELIVERIES[d]
        raw = os.path.join(workdir, f"clip{k}.wav")
        hts(labels[k][0], raw, p["rate"], p["semitones"] + extra, p["gv"])
        effects = ["sinc", "90-3600"] + p["shape"] + ["gain", "-n", "-3", "rate", "-v", "8000"]
        x = sox_to_float(raw, os.path.join(workdir, f"s{k}.wav"), effects)
        return key, level(trim(x), p["level"])

    with ThreadPoolExecutor(JOBS) as pool:
        return dict(pool.map(speak, range(len(jobs))))
