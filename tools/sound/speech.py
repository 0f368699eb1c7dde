# The announcer's voice: Festival with the HTS voice cmu_us_slt_arctic_hts,
# shaped per delivery by sox, band-limited and brought down to 8 kHz.
import os
import subprocess
from concurrent.futures import ThreadPoolExecutor

import numpy as np

import wav8

HTS_VOICE = "/usr/share/festival/voices/us/cmu_us_slt_arctic_hts/hts/cmu_us_slt_arctic_hts.htsvoice"

# Delivery: HTS speaking rate, pitch shift in cents, sox shaping, loudness target
# (dBFS RMS of the voiced part). Excited calls are faster, higher, compressed
# harder and brighter, so they carry over the crowd; calm ones sit lower and slower.
DELIVERIES = {
    "calm": dict(rate=0.97, cents=-40, shape=["equalizer", "250", "1q", "+1"], level=-19.0),
    "med": dict(rate=1.07, cents=110,
                shape=["compand", "0.005,0.15", "-60,-60,-30,-24,0,-10", "0", "-90", "0.02",
                       "equalizer", "2200", "1q", "+2"], level=-17.5),
    "start": dict(rate=1.15, cents=220,
                  shape=["compand", "0.003,0.12", "-60,-60,-30,-20,0,-9", "0", "-90", "0.02",
                         "equalizer", "2200", "1q", "+3"], level=-16.5),
    "ex": dict(rate=1.22, cents=320,
               shape=["compand", "0.002,0.1", "-60,-60,-30,-17,0,-8", "0", "-90", "0.02",
                      "equalizer", "2300", "1q", "+4"], level=-15.5),
}

JOBS = min(8, os.cpu_count() or 1)


def _scheme_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def _festival_batch(items, workdir, tag):
    """items: (raw wav path, text, rate). One Festival process renders them all."""
    lines = ["(voice_cmu_us_slt_arctic_hts)"]
    for path, text, rate in items:
        lines.append(
            f'(set! hts_engine_params (list (list "-m" "{HTS_VOICE}") '
            f"'(\"-g\" 0.0) '(\"-b\" 0.0) '(\"-u\" 0.5) '(\"-r\" {rate:.3f})))")
        lines.append(f"(utt.save.wave (utt.synth (Utterance Text {_scheme_string(text)})) "
                     f'"{path}" \'riff)')
    script = os.path.join(workdir, f"batch{tag}.scm")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    subprocess.run(["festival", "--batch", script], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for path, _, _ in items:
        if not os.path.exists(path):
            raise RuntimeError(f"festival did not write {path}")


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
    """jobs: list of (key, delivery, text, extra cents). Returns {key: samples}."""
    raw = [(os.path.join(workdir, f"raw{k}.wav"), text, DELIVERIES[d]["rate"])
           for k, (_, d, text, _) in enumerate(jobs)]
    chunks = [raw[i::JOBS] for i in range(JOBS)]
    with ThreadPoolExecutor(JOBS) as pool:
        list(pool.map(lambda a: _festival_batch(a[1], workdir, a[0]),
                      [(i, c) for i, c in enumerate(chunks) if c]))

    def shape(k):
        key, d, _, extra = jobs[k]
        p = DELIVERIES[d]
        effects = (["pitch", str(p["cents"] + extra)] if p["cents"] + extra else []) + \
            ["sinc", "90-3600"] + p["shape"] + ["gain", "-n", "-3", "rate", "-v", "8000"]
        x = sox_to_float(raw[k][0], os.path.join(workdir, f"s{k}.wav"), effects)
        return key, level(trim(x), p["level"])

    with ThreadPoolExecutor(JOBS) as pool:
        return dict(pool.map(shape, range(len(jobs))))
