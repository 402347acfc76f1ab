#!/usr/bin/env python3
"""Figures of the checks over the pairs of make_pairs.py and run_checks.sh.

    precision.py counts CATALOGUES          rows flagged per check and target language
    precision.py share CATALOGUES           share of translated keys with a default finding
    precision.py sample CATALOGUES [N]      a random sample (fixed seed) of N flagged rows per
                                            check, to label: one line per row and check
    precision.py precision LABELS [CATALOGUES]
                                            precision per check from the labels; with
                                            CATALOGUES also of what is still flagged there

A unit is one row of a target file and one check (a check may say several things of a row).
LABELS is a tab-separated file: catalogue, lang, key, check, verdict (right|false), reason.
"""
import collections
import json
import os
import random
import sys

SEED = 20261216
LANGS = ["French", "English", "Spanish"]


def findings(root, name):
    """{(catalogue, lang, key, check): [finding, ...]} of every <catalogue>/<name>.json."""
    out = collections.defaultdict(list)
    for catalogue in sorted(os.listdir(root)):
        path = os.path.join(root, catalogue, name)
        if not os.path.exists(path):
            continue
        for f in json.load(open(path, encoding="utf-8")):
            lang = os.path.basename(f["file"])[:-4]
            out[(catalogue, lang, f["key"], f["check"])].append(f)
    return out


def translated(root, catalogue, lang):
    path = os.path.join(root, catalogue, lang + ".lng")
    with open(path, encoding="utf-8") as f:
        return sum(1 for line in f if line.startswith("M") and "=" in line)


def messages(root, catalogue):
    out = {}
    with open(os.path.join(root, catalogue, "messages.tsv"), encoding="utf-8") as f:
        for line in f:
            key, text = line.rstrip("\n").split("\t", 1)
            out[key] = text
    return out


def counts(root):
    units = findings(root, "all.json")
    table = collections.Counter((u[3], u[1]) for u in units)
    checks = sorted(set(c for c, _ in table))
    print("check\t" + "\t".join(LANGS) + "\tall")
    for check in checks:
        row = [table[(check, lang)] for lang in LANGS]
        print("\t".join([check] + [str(n) for n in row] + [str(sum(row))]))


def share(root):
    units = findings(root, "default.json")
    flagged = collections.Counter()
    for catalogue, lang, key, _ in units:
        flagged[(catalogue, lang, key)] = 1
    per = collections.Counter()
    for (catalogue, lang, _), _ in flagged.items():
        per[(catalogue, lang)] += 1
    print("catalogue\t" + "\t".join(LANGS))
    total = collections.Counter()
    for catalogue in sorted(os.listdir(root)):
        if not os.path.isdir(os.path.join(root, catalogue)):
            continue
        cells = []
        for lang in LANGS:
            n = translated(root, catalogue, lang)
            k = per[(catalogue, lang)]
            total[lang, 0] += k
            total[lang, 1] += n
            cells.append("%d of %d (%.1f %%)" % (k, n, 100.0 * k / n) if n else "-")
        print("\t".join([catalogue] + cells))
    print("\t".join(["all"] + ["%d of %d (%.1f %%)" % (total[lang, 0], total[lang, 1],
                                                       100.0 * total[lang, 0] / total[lang, 1])
                               for lang in LANGS]))


def sample(root, n):
    units = findings(root, "all.json")
    by_check = collections.defaultdict(list)
    for unit in sorted(units):
        by_check[unit[3]].append(unit)
    notes = {}
    for check in sorted(by_check):
        chosen = by_check[check]
        if len(chosen) > n:
            chosen = random.Random("%d %s" % (SEED, check)).sample(chosen, n)
        for unit in sorted(chosen):
            catalogue, lang, key, _ = unit
            if catalogue not in notes:
                notes[catalogue] = messages(root, catalogue)
            f = units[unit][0]
            esc = lambda s: s.replace("\n", "\\n").replace("\t", "\\t")
            print("\t".join(list(unit) + [" / ".join(x["message"] for x in units[unit]),
                                          notes[catalogue].get(key, ""), esc(f["source"]),
                                          esc(f["target"])]))


def precision(labels, root=None):
    """Precision per check; with CATALOGUES also over the labelled units the checks still flag
    there (after a check was narrowed, its remaining findings are a subset of the labelled
    ones as long as the sample held them all, or a random part of the same population)."""
    verdicts = collections.defaultdict(collections.Counter)
    now = collections.defaultdict(collections.Counter)
    spread = collections.defaultdict(set)
    flagged = findings(root, "all.json") if root else None
    with open(labels, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            catalogue, lang, key, check, verdict = line.rstrip("\n").split("\t")[:5]
            if verdict not in ("right", "false"):
                sys.exit("%s: verdict %r of %s %s %s is neither right nor false"
                         % (labels, verdict, catalogue, lang, key))
            verdicts[check][verdict] += 1
            spread[check].add(catalogue)
            if flagged is not None and (catalogue, lang, key, check) in flagged:
                now[check][verdict] += 1
    head = "| check | labelled | right | false | precision | catalogues |"
    rule = "|---|---|---|---|---|---|"
    if root:
        head += " still flagged: right of n | precision now |"
        rule += "---|---|"
    print(head)
    print(rule)
    for check in sorted(verdicts):
        v = verdicts[check]
        n = v["right"] + v["false"]
        line = "| %s | %d | %d | %d | %.2f | %d |" % (check, n, v["right"], v["false"],
                                                     v["right"] / n, len(spread[check]))
        if root:
            m = now[check]["right"] + now[check]["false"]
            line += " %d of %d | %s |" % (now[check]["right"], m,
                                          "%.2f" % (now[check]["right"] / m) if m else "-")
        print(line)


def main():
    args = sys.argv[1:]
    if len(args) >= 2 and args[0] == "counts":
        counts(args[1])
    elif len(args) >= 2 and args[0] == "share":
        share(args[1])
    elif len(args) >= 2 and args[0] == "sample":
        sample(args[1], int(args[2]) if len(args) > 2 else 50)
    elif len(args) in (2, 3) and args[0] == "precision":
        precision(args[1], args[2] if len(args) == 3 else None)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
