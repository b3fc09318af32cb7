#!/usr/bin/env python3
"""Damages a data folder holding a large record in many ways, starts the game on each, and says
whether the progress came back and whether the player was told.
    python3 scripts/stress/damaged_stores.py RECORD.json [BIN]"""
import json, os, random, shutil, sqlite3, subprocess, sys, tempfile

record_file = sys.argv[1]
binary = sys.argv[2] if len(sys.argv) > 2 else "build/sandbox"
want = json.load(open(record_file))


def start(data, dump):
    r = subprocess.run([binary, "--headless", "--seed", "1", "--frames", "2", "--data-dir", data,
                        "--dump-state", dump], stderr=subprocess.DEVNULL)
    return r.returncode


def prepared():
    d = tempfile.mkdtemp(prefix="damaged-")
    data = os.path.join(d, "data")
    os.makedirs(data)
    shutil.copy(record_file, os.path.join(data, "record.json"))
    start(data, os.path.join(d, "first.json"))  # takes the record in
    start(data, os.path.join(d, "second.json"))  # a plain later start
    return d, data


def rewrite(path, fn):
    with open(path, "rb") as f:
        b = bytearray(f.read())
    b = fn(b)
    with open(path, "wb") as f:
        f.write(b)


def scribble(offset, length, seed):
    def fn(b):
        rnd = random.Random(seed)
        for i in range(offset, min(len(b), offset + length)):
            b[i] = rnd.randrange(256)
        return b
    return fn


def set_key(data, value):
    c = sqlite3.connect(os.path.join(data, "settings.db"))
    c.execute("INSERT OR REPLACE INTO settings(key, value) VALUES('GAMERDATA', ?)", (value,))
    c.commit()
    c.close()


store = lambda data: os.path.join(data, "settings.db")
copy = lambda data: os.path.join(data, "record.json")
cases = []
for seed in range(5):
    cases.append((f"store: random bytes (seed {seed})", lambda d, s=seed: rewrite(store(d), lambda b: bytearray(random.Random(s).randbytes(len(b))))))
for cut in (0, 1, 100, 4096, 10000):
    cases.append((f"store: cut to {cut} bytes", lambda d, c=cut: rewrite(store(d), lambda b: b[:c])))
cases.append(("store: cut in half", lambda d: rewrite(store(d), lambda b: b[:len(b) // 2])))
cases.append(("store: last byte gone", lambda d: rewrite(store(d), lambda b: b[:-1])))
for page in (0, 1, 2, 10, 100):
    cases.append((f"store: page {page} scribbled", lambda d, p=page: rewrite(store(d), scribble(p * 4096, 256, p))))
cases.append(("store: header magic scribbled", lambda d: rewrite(store(d), scribble(0, 16, 9))))
cases.append(("store: removed", lambda d: os.remove(store(d))))
cases.append(("store: a folder in its place", lambda d: (os.remove(store(d)), os.makedirs(store(d)))))
cases.append(("store: garbage log beside it", lambda d: open(store(d) + "-wal", "wb").write(random.Random(3).randbytes(50000))))
cases.append(("record text: not JSON", lambda d: set_key(d, "{\"AllMods\": {")))
cases.append(("record text: nested 100000 deep", lambda d: set_key(d, "[" * 100000)))
cases.append(("record text: number out of range", lambda d: set_key(d, "{\"timePackages\": {\"P\": {\"CurrentTime\": 1e39}}}")))
cases.append(("record text: wrong type", lambda d: set_key(d, "{\"AllMods\": []}")))
cases.append(("record text: cut in half", lambda d: set_key(d, open(copy(d)).read()[:600000])))
cases.append(("record text: empty", lambda d: set_key(d, "")))
cases.append(("copy: random bytes, store good", lambda d: rewrite(copy(d), lambda b: bytearray(random.Random(1).randbytes(len(b))))))
cases.append(("copy: removed, store good", lambda d: os.remove(copy(d))))
cases.append(("both: store random bytes, copy removed", lambda d: (os.remove(copy(d)), rewrite(store(d), lambda b: bytearray(random.Random(2).randbytes(len(b)))))))
cases.append(("both: store page 10 scribbled, copy removed", lambda d: (os.remove(copy(d)), rewrite(store(d), scribble(10 * 4096, 256, 4)))))
cases.append(("both: record text broken, copy cut", lambda d: (set_key(d, "{{"), rewrite(copy(d), lambda b: b[:1000]))))

recovered = 0
for name, damage in cases:
    d, data = prepared()
    damage(data)
    dump = os.path.join(d, "after.json")
    code = start(data, dump)
    ok, told = False, []
    if code == 0 and os.path.exists(dump):
        j = json.load(open(dump))
        told = j["interface"]["notices"]
        try:
            rec = json.loads(j["settings"].get("GAMERDATA", "{}"))
            ok = len(rec.get("AllMods", {})) == len(want["AllMods"]) and rec.get("ItemNews") == want["ItemNews"]
        except ValueError:
            ok = False
    recovered += ok
    print(f"{'recovered' if ok else 'NOT recovered'} | told: {'yes' if told else 'no'} | exit {code} | {name}")
    shutil.rmtree(d)
print(f"cases: {len(cases)}, recovered: {recovered}")
