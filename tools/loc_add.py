#!/usr/bin/env python3
"""Adds or replaces localized texts: tools/loc_add.py KEY "English text" "French text" [KEY EN FR ...]"""
import fcntl, json, os, sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "localization")
FILES = ["english.json", "french.json"]

def main(args):
    if not args or len(args) % 3:
        sys.exit(__doc__)
    triples = [args[i:i + 3] for i in range(0, len(args), 3)]
    with open(os.path.join(ROOT, ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        for col, name in enumerate(FILES, start=1):
            path = os.path.join(ROOT, name)
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
            d = data["Dictionary"]
            for t in triples:
                if t[0] in d["Keys"]:
                    d["Values"][d["Keys"].index(t[0])] = t[col]
                else:
                    d["Keys"].append(t[0])
                    d["Values"].append(t[col])
            tmp = path + ".tmp"
            with open(tmp, "w", encoding="utf-8") as f:
                json.dump(data, f, ensure_ascii=False, indent=2)
                f.write("\n")
            os.replace(tmp, path)

if __name__ == "__main__":
    main(sys.argv[1:])
