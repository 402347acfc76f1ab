#!/usr/bin/env python3
"""Language file pairs from the system's compiled gettext catalogues, for measuring the checks.

For each catalogue domain found in German, French, English (en_GB, else en) and Spanish under
/usr/share/locale, writes OUT/<domain>/German.lng (the master: the German translations) and
French.lng, English.lng, Spanish.lng (the targets), one key per message in one section, plus
OUT/<domain>/messages.tsv (key, original English message) for reading findings.

Choices: the key is a short hash of the message's context and text; the catalogue header is
left out; of plural messages only the first form is taken (singular source, first target
form); a message missing or empty in German or in a target is left out of that file. Compiled
catalogues hold no fuzzy messages. Texts are written with the language files' backslash
escapes; the files trim the blanks around a value, so those do not survive, in any language.

    bench/catalogues/make_pairs.py OUT [DOMAIN...]
"""
import hashlib
import os
import struct
import subprocess
import sys

LOCALE = "/usr/share/locale"
TARGETS = [  # file name, locale folders in order of preference, LangID, LangName
    ("French", ["fr"], 1036, "Français"),
    ("English", ["en_GB", "en"], 2057, "English"),
    ("Spanish", ["es"], 3082, "Español"),
]
MASTER = ("German", ["de"], 1031, "Deutsch")


def read_mo(path):
    """{original: first translation} of a compiled catalogue, the header left out."""
    data = open(path, "rb").read()
    magic = struct.unpack("<I", data[:4])[0]
    order = "<" if magic == 0x950412DE else ">"
    _, count, originals, translations = struct.unpack(order + "4I", data[4:20])

    def entry(table, i):
        length, offset = struct.unpack(order + "2I", data[table + 8 * i : table + 8 * i + 8])
        return data[offset : offset + length]

    raw = {entry(originals, i): entry(translations, i) for i in range(count)}
    charset = "utf-8"
    for line in raw.get(b"", b"").decode("ascii", "replace").splitlines():
        if line.lower().startswith("content-type:") and "charset=" in line:
            charset = line.split("charset=")[1].strip() or "utf-8"
    out = {}
    for original, translation in raw.items():
        if not original:
            continue
        first = translation.split(b"\0")[0]  # first plural form
        if not first:
            continue
        singular = original.split(b"\0")[0]  # context \x04 msgid
        out[singular.decode(charset)] = first.decode(charset)
    return out


def encode(text):
    """A text as the language files store it: \\\\, \\n for a line break, \\~ for "="."""
    text = text.replace("\\", "\\\\")
    text = text.replace("\r\n", "\\n").replace("\n", "\\n").replace("\r", "\\n")
    return text.replace("=", "\\~")


def key_of(original):
    return "M" + hashlib.sha1(original.encode("utf-8")).hexdigest()[:10]


def find_mo(folders, domain):
    for folder in folders:
        path = os.path.join(LOCALE, folder, "LC_MESSAGES", domain + ".mo")
        if os.path.exists(path):
            return path
    return None


def write_lng(path, langid, name, rows):
    lines = ["[General]", "Tellora=2.4", "LangID=%d" % langid, "LangName=" + name, "",
             "[Messages]"]
    lines += ["%s=%s" % (key, encode(text)) for key, text in rows]
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("utf-8"))


def package_of(path):
    try:
        owner = subprocess.run(["dpkg", "-S", path], capture_output=True, text=True).stdout
        package = owner.split(":")[0]
        version = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", package],
                                 capture_output=True, text=True).stdout
        return "%s %s" % (package, version)
    except OSError:
        return "?"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    domains = sys.argv[2:]
    if not domains:
        sets = [set(f[:-3] for f in os.listdir(os.path.join(LOCALE, folder, "LC_MESSAGES"))
                    if f.endswith(".mo"))
                for _, folders, _, _ in [MASTER] + TARGETS
                for folder in folders[:1]]
        domains = sorted(set.intersection(*sets))
    print("domain\tGerman\tFrench\tEnglish\tSpanish\tpackage")
    for domain in domains:
        master_mo = find_mo(MASTER[1], domain)
        if not master_mo:
            continue
        german = read_mo(master_mo)
        folder = os.path.join(out, domain)
        os.makedirs(folder, exist_ok=True)
        keys = {}
        for original in german:
            key = keys.setdefault(original, key_of(original))
        if len(set(keys.values())) != len(keys):
            sys.exit("%s: two messages share a key" % domain)
        order = sorted(german, key=lambda o: keys[o])
        write_lng(os.path.join(folder, "German.lng"), MASTER[2], MASTER[3],
                  [(keys[o], german[o]) for o in order])
        counts = [str(len(german))]
        for name, folders, langid, langname in TARGETS:
            mo = find_mo(folders, domain)
            target = read_mo(mo) if mo else {}
            rows = [(keys[o], target[o]) for o in order if o in target]
            write_lng(os.path.join(folder, name + ".lng"), langid, langname, rows)
            counts.append(str(len(rows)))
        with open(os.path.join(folder, "messages.tsv"), "w", encoding="utf-8") as f:
            for o in order:
                f.write("%s\t%s\n" % (keys[o], o.replace("\x04", " | ").replace("\\", "\\\\")
                                      .replace("\n", "\\n").replace("\t", "\\t")))
        print("\t".join([domain] + counts + [package_of(master_mo)]))


if __name__ == "__main__":
    main()
