#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Compares Debian's English speech synthesisers on race calls: each voice says
# the same lines, a recogniser (pocketsphinx) writes down what it heard, and the
# word error rate, speaking rate and pitch spread are printed per voice.
# Needs: espeak-ng flite festival festvox-us-slt-hts festvox-kallpc16k
#        pocketsphinx pocketsphinx-en-us (none of these are needed to build sounds).
import os
import re
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lines  # noqa: E402
import speech  # noqa: E402
import wav8  # noqa: E402

SAMPLES = [
    "And they're off!",
    "Number seven breaks sharply, and shows the way!",
    "Number three is in command, on an easy lead.",
    "Number ten is struggling at the back of the field.",
    "Into the stretch, and it's number four in front!",
    "They're coming down to the wire!",
    "The pace is starting to quicken.",
    "Thirty seconds to post time.",
    lines.GENERIC_CALM[4],
    lines.GENERIC_MED[8],
    lines.GENERIC_EX[16],
    lines.GENERIC_PHRASE[5],
]


def festival(voice):
    def run(text, out):
        subprocess.run(["text2wave", "-eval", f"({voice})", "-o", out],
                       input=text.encode(), check=True, stderr=subprocess.DEVNULL)
    return run


def flite(voice):
    return lambda text, out: subprocess.run(["flite", "-voice", voice, "-t", text, "-o", out], check=True)


VOICES = {
    "espeak-ng en-us": lambda text, out: subprocess.run(["espeak-ng", "-v", "en-us", "-w", out, text], check=True),
    "flite kal16": flite("kal16"),
    "flite awb": flite("awb"),
    "flite rms": flite("rms"),
    "flite slt": flite("slt"),
    "festival kal_diphone": festival("voice_kal_diphone"),
    "festival slt HTS": festival("voice_cmu_us_slt_arctic_hts"),
}


def delivery(name):
    """The chosen voice as the caller uses it, before band-limiting to 8 kHz."""
    def run(text, out):
        lab = out + ".lab"
        script = (f"(voice_cmu_us_slt_arctic_hts) (hts_dump_feats (utt.synth (Utterance Text "
                  f"{speech._scheme_string(text)})) hts_feats_list \"{lab}\")")
        with open(out + ".scm", "w") as f:
            f.write(script + "\n")
        subprocess.run(["festival", "--batch", out + ".scm"], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        p = speech.DELIVERIES[name]
        speech.hts(lab, out, p["rate"], p["semitones"], p["gv"])
    return run


for _d in speech.DELIVERIES:
    VOICES[f"  caller, {_d}"] = delivery(_d)


def words(s):
    return re.findall(r"[a-z']+", s.lower().replace("they are", "they're"))


def edit_distance(a, b):
    d = list(range(len(b) + 1))
    for i, x in enumerate(a, 1):
        prev, d[0] = d[0], i
        for j, y in enumerate(b, 1):
            prev, d[j] = d[j], min(d[j] + 1, d[j - 1] + 1, prev + (x != y))
    return d[len(b)]


def pitch_spread(path):
    """Semitone spread (10th to 90th percentile) of a crude autocorrelation F0 track."""
    with open(path, "rb") as f:
        chunks, _ = wav8.parse(f.read())
    x = np.frombuffer(chunks[b"data"], dtype="<i2").astype(float)
    sr, n = 16000, 640
    f0 = []
    for i in range(0, len(x) - n, n // 2):
        fr = x[i:i + n] - x[i:i + n].mean()
        if np.sqrt(np.mean(fr ** 2)) < 300:
            continue
        ac = np.correlate(fr, fr, "full")[n - 1:]
        lo, hi = sr // 400, sr // 70
        k = lo + int(np.argmax(ac[lo:hi]))
        if ac[k] > 0.4 * ac[0]:
            f0.append(sr / k)
    if len(f0) < 5:
        return float("nan")
    p10, p90 = np.percentile(f0, [10, 90])
    return 12 * np.log2(p90 / p10)


def main():
    only = sys.argv[1] if len(sys.argv) > 1 else ""  # e.g. "caller" for the deliveries alone
    with tempfile.TemporaryDirectory() as work:
        print(f"{'voice':22s} {'WER':>6s} {'words/s':>8s} {'pitch range':>12s}")
        for name, say in VOICES.items():
            if only not in name:
                continue
            errors = total = 0
            seconds, spreads = 0.0, []
            for k, text in enumerate(SAMPLES):
                raw, wav = os.path.join(work, "raw.wav"), os.path.join(work, f"{k}.wav")
                say(text, raw)
                subprocess.run(["sox", "-R", "-D", raw, "-r", "16000", "-c", "1", "-b", "16",
                                "-e", "signed", wav], check=True)
                heard = subprocess.run(["pocketsphinx_continuous", "-infile", wav, "-logfn", "/dev/null"],
                                       capture_output=True, text=True).stdout
                ref = words(text)
                errors += edit_distance(ref, words(heard))
                total += len(ref)
                seconds += float(subprocess.run(["soxi", "-D", wav], capture_output=True,
                                                text=True).stdout)
                spreads.append(pitch_spread(wav))
            print(f"{name:22s} {errors / total:6.1%} {total / seconds:8.2f} "
                  f"{np.nanmedian(spreads):9.1f} st")


if __name__ == "__main__":
    main()
