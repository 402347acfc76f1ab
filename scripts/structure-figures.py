#!/usr/bin/env python3
"""Figures of the source tree's structure, for reviews of the layers.

Run from the repository's top folder: python3 scripts/structure-figures.py
Reads includes as text; a unit is a .cpp with its .h (same path without the extension).
"""
import collections
import os
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else "."
SRC = os.path.join(ROOT, "src")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SESSION = re.compile(r"\b(EditingState|EditorSession)\b")
MUTABLE_SESSION = re.compile(r"\b(EditingState|EditorSession)\s*&(?!&)")
PAIR_FIELDS = (
    "PhraseTable|PhraseKeyIndex|UntranslatedCount|SourceFileName|TargetFileName|SourceLangID|"
    "TargetLangID|SourceLangName|TargetLangName|HostVersion|EditorVersion|MalformedTargetKeys|"
    "SourceHash|OwnTargetValues|Review"
)
# A pair field of the session changed in place: assigned, counted, or changed by a method.
PAIR_WRITE = re.compile(
    r"\b(?:state|m_state|st|review|headless|again|state\(\))(?:\.|->)(?:%s)\b\s*(?:=[^=]|\+\+|--|\+=|-=|\.(?:set[A-Z]\w*|clear|insert|remove|append|"
    r"swap|bind|reserve|resize)\()" % PAIR_FIELDS
)

OPERATION = re.compile(
    r"\.(?:take|setFileNames|setTargetFileName|setTargetLanguage|setSourceHash|"
    r"forgetMalformedTargetKeys|appendPhrase|markTextsLoaded|setRowTarget|countTargetChange|"
    r"addToUntranslatedCount|setUntranslatedCount|setOwnValuesOfRow|ownValuesNotice)\("
)


def sources():
    for folder, _, names in os.walk(SRC):
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, SRC), open(path, encoding="utf-8").read()


FILES = dict(sources())


def resolve(including, target):
    here = os.path.normpath(os.path.join(os.path.dirname(including), target))
    if here in FILES:
        return here
    return target if target in FILES else None


INCLUDES = {
    path: {r for r in (resolve(path, t) for t in INCLUDE.findall(text)) if r}
    for path, text in FILES.items()
}


def unit(path):
    return os.path.splitext(path)[0]


def reach(start):
    seen, todo = set(), [start]
    while todo:
        for nxt in INCLUDES.get(todo.pop(), ()):
            if nxt not in seen:
                seen.add(nxt)
                todo.append(nxt)
    return seen


def core_folder(path):
    parts = path.split("/")
    return parts[1] if parts[0] == "core" and len(parts) > 2 else None


def loops():
    graph = collections.defaultdict(set)
    for path, targets in INCLUDES.items():
        if path.startswith("core/"):
            for t in targets:
                if t.startswith("core/") and unit(t) != unit(path):
                    graph[unit(path)].add(unit(t))
    index, low, stack, on, found, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in graph[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                found.append(sorted(part))

    sys.setrecursionlimit(10000)
    for v in list(graph):
        if v not in index:
            visit(v)
    return found


def main():
    naming = [p for p, t in FILES.items() if SESSION.search(t)]
    mutable = [p for p, t in FILES.items() if p.startswith("core/") and MUTABLE_SESSION.search(t)]
    writers = [p for p, t in FILES.items() if PAIR_WRITE.search(t)]
    print("files naming the session:", len(naming))
    print("core files holding the session by mutable reference:", len(mutable))
    print("files changing the pair's data in place (fields assigned):", len(writers))
    for p in writers:
        print("   ", p)
    ops = [p for p, t in FILES.items() if OPERATION.search(t) and not p.startswith("core/document/")]
    print("files changing the document through its named operations:", len(ops))
    review = [p for p, t in FILES.items() if "reviewState()" in t and not p.startswith("core/document/")]
    print("files writing the review state (reviewState()):", len(review))

    headers = [p for p in FILES if p.startswith("core/") and p.endswith(".h")]
    reached = {h: {core_folder(r) for r in reach(h)} - {None, core_folder(h)} for h in headers}
    widest = max(reached.items(), key=lambda item: len(item[1]))
    print("core folders a core header reaches: at most %d (%s), mean %.1f" % (
        len(widest[1]), widest[0], sum(len(v) for v in reached.values()) / len(reached)))

    toolkit = FILES.get("core/editor/toolkit.h", "")
    print("Toolkit methods:", len(re.findall(r"\bvirtual\b[^;{]*\(", toolkit)) - 1)

    session_headers = {"core/editor/editingstate.h", "core/editor/editorsession.h"}
    cli = [p for p in FILES if p.startswith("cli/") and reach(p) & session_headers]
    print("files of src/cli reaching the editor session:", len(cli))
    for p in cli:
        print("   ", p)

    found = loops()
    print("include loops inside src/core (a .cpp and its .h one unit):", len(found))
    for part in found:
        print("    " + " ".join(part))

    lines = collections.Counter()
    sizes = []
    for path, text in FILES.items():
        n = text.count("\n")
        parts = path.split("/")
        lines["/".join(parts[:2]) if len(parts) > 2 else parts[0]] += n
        sizes.append((n, path))
    print("lines per folder:")
    for folder, n in sorted(lines.items()):
        print("    %-22s %6d" % (folder, n))
    print("largest files:")
    for n, path in sorted(sizes, reverse=True)[:8]:
        print("    %-44s %5d" % (path, n))


main()
