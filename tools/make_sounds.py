#!/usr/bin/env python3
"""Makes the game's WAV sounds and music loop from tools/sounds.json into content/audio/.

Usage: tools/make_sounds.py [--recipe FILE] [--out DIR]
Plain Python 3, standard library only. The output is 16-bit mono and the same on every run.
"""
import argparse
import json
import math
import os
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
NOTE_INDEX = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}


class Noise:
    """A small linear congruential generator, so that every run writes the same bytes."""

    def __init__(self, seed=12345):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def envelope(env, t, length):
    attack = env.get("attack", 0.005)
    decay = env.get("decay", 0.05)
    sustain = env.get("sustain", 1.0)
    release = env.get("release", 0.01)
    if t < attack:
        level = t / attack if attack > 0 else 1.0
    elif t < attack + decay:
        level = 1.0 - (1.0 - sustain) * ((t - attack) / decay)
    else:
        level = sustain
    left = length - t
    if left < release:
        level *= max(left, 0.0) / release if release > 0 else 0.0
    return level


def frequency_at(freqs, t, length):
    if len(freqs) == 1:
        return freqs[0]
    pos = min(max(t / length, 0.0), 1.0) * (len(freqs) - 1)
    i = min(int(pos), len(freqs) - 2)
    f = pos - i
    return freqs[i] + (freqs[i + 1] - freqs[i]) * f


def oscillator(wave_name, phase):
    p = phase % 1.0
    if wave_name == "sine":
        return math.sin(2 * math.pi * p)
    if wave_name == "square":
        return 1.0 if p < 0.5 else -1.0
    if wave_name == "triangle":
        return 4 * p - 1 if p < 0.5 else 3 - 4 * p
    if wave_name == "saw":
        return 2 * p - 1
    raise ValueError("unknown wave " + wave_name)


def render_layer(layer, length, rate, out, start=0, noise=None):
    """Adds one voice of the given length (seconds) into out from sample start."""
    count = int(length * rate)
    freqs = layer.get("freq", [440])
    volume = layer.get("volume", 0.5)
    env = layer.get("envelope", {})
    smooth = layer.get("lowpass", 1.0)  # 0..1: one-pole smoothing of noise
    phase = 0.0
    held = 0.0
    for i in range(count):
        t = i / rate
        if layer["wave"] == "noise":
            held += (noise.next() - held) * smooth
            value = held
        else:
            value = oscillator(layer["wave"], phase)
            phase += frequency_at(freqs, t, length) / rate
        j = start + i
        if j < len(out):
            out[j] += value * volume * envelope(env, t, length)


def note_frequency(name):
    letter = name[:-1]
    octave = int(name[-1])
    if letter not in NOTE_INDEX:
        letter = {"Db": "C#", "Eb": "D#", "Gb": "F#", "Ab": "G#", "Bb": "A#"}[letter]
    return 440.0 * 2 ** ((NOTE_INDEX[letter] - 9) / 12 + (octave - 4))


def render_sound(recipe, rate):
    length = recipe["duration"]
    out = [0.0] * int(length * rate)
    noise = Noise()
    for layer in recipe["layers"]:
        render_layer(layer, length, rate, out, 0, noise)
    return out


def track_tokens(track, patterns):
    """A track's notes: its own "notes", or its "sequence" of pattern names, each maybe "name*N"."""
    if "notes" in track:
        return track["notes"].split()
    tokens = []
    for item in track["sequence"].split():
        name, _, times = item.partition("*")
        if name not in patterns:
            raise ValueError("unknown pattern " + name)
        tokens += patterns[name].split() * (int(times) if times else 1)
    return tokens


def render_music(recipe, rate):
    """Notes are NAME+OCTAVE:BEATS, chords NOTE+NOTE+...:BEATS, rests -:BEATS; a track gives its
    notes, or a sequence of the recipe's patterns."""
    beat = 60.0 / recipe["bpm"]
    patterns = recipe.get("patterns", {})
    tracks = []
    for track in recipe["tracks"]:
        notes = []
        for token in track_tokens(track, patterns):
            name, beats = token.split(":")
            notes.append((name.split("+"), float(beats)))
        tracks.append((track, notes))
    total = max(sum(b for _, b in notes) for _, notes in tracks)
    out = [0.0] * int(round(total * beat * rate))
    noise = Noise()
    for track, notes in tracks:
        at = 0.0
        for names, beats in notes:
            length = beats * beat
            for name in names:
                if name == "-":
                    continue
                layer = dict(track)
                if track["wave"] != "noise":
                    layer["freq"] = [note_frequency(name)]
                render_layer(layer, length, rate, out, int(round(at * rate)), noise)
            at += length
    return out


def write_wav(path, samples, rate):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = min(1.0, 0.95 / peak)  # never clip
    data = b"".join(struct.pack("<h", int(round(s * scale * 32767))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--recipe", default=os.path.join(HERE, "sounds.json"))
    parser.add_argument("--out", default=os.path.join(HERE, "..", "content", "audio"))
    args = parser.parse_args()
    with open(args.recipe) as f:
        recipe = json.load(f)
    rate = recipe.get("rate", 22050)
    os.makedirs(args.out, exist_ok=True)
    for name, sound in recipe.get("sounds", {}).items():
        write_wav(os.path.join(args.out, name + ".wav"), render_sound(sound, rate), rate)
        print("wrote", name + ".wav")
    for name, music in recipe.get("music", {}).items():
        music_rate = music.get("rate", rate)
        write_wav(os.path.join(args.out, name + ".wav"), render_music(music, music_rate), music_rate)
        print("wrote", name + ".wav")


if __name__ == "__main__":
    main()
