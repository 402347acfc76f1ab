/*
 * Puts new terms and concepts into the bytes of a TBX file by splicing text in at the offsets its
 * layout holds, so the bytes around each insertion are not rewritten. InsertIntoTbx turns each
 * addition into a small element tree and gathers the trees by the container they go into;
 * InsertInto then renders each group, either as one unbroken run or as indented lines. The layout
 * must come from a read of exactly these bytes, or the offsets point elsewhere. Refusals are
 * decided before the data is copied and leave the result empty, with the reason in error.
 */
#include "tbxedit.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

// An element to write: an attribute, and either text or children.
struct Node
{
    QString name;
    QString attribute;
    QString value;
    QString text;
    std::vector<Node> children;
};

Node TermNode(const GlossaryTerm &term, bool tbx2)
{
    Node node{tbx2 ? QStringLiteral("tig") : QStringLiteral("termSec"), {}, {}, {}, {}};
    node.children.push_back({QStringLiteral("term"), {}, {}, term.text, {}});
    if (term.deprecated) {
        // This is a form of the mark that ReadTbx recognises, so the term is still deprecated when
        // the result is read again.
        node.children.push_back({QStringLiteral("termNote"),
                                 QStringLiteral("type"),
                                 QStringLiteral("administrativeStatus"),
                                 QStringLiteral("deprecatedTerm-admn-sts"),
                                 {}});
    }
    return node;
}

Node SectionNode(const QString &language, bool tbx2)
{
    return {tbx2 ? QStringLiteral("langSet") : QStringLiteral("langSec"),
            QStringLiteral("xml:lang"),
            language,
            {},
            {}};
}

// Neighbouring terms of one language share a section, as WriteTbx does.
Node ConceptNode(const GlossaryConcept &item, bool tbx2)
{
    Node node{tbx2 ? QStringLiteral("termEntry") : QStringLiteral("conceptEntry"),
              QStringLiteral("id"),
              item.id,
              {},
              {}};
    // Only the last section is compared: terms in de, de, en make two sections, while de, en, de
    // make three, which keeps the order of the terms.
    for (const GlossaryTerm &term : item.terms) {
        if (node.children.empty() || node.children.back().value != term.language)
            node.children.push_back(SectionNode(term.language, tbx2));
        node.children.back().children.push_back(TermNode(term, tbx2));
    }
    return node;
}

void WriteCompact(const Node &node, QString &out)
{
    out += u'<' + node.name;
    if (!node.attribute.isEmpty())
        out += u' ' + node.attribute + QStringLiteral("=\"") + XmlEscaped(node.value) + u'"';
    out += u'>';
    out += XmlEscaped(node.text);
    for (const Node &child : node.children)
        WriteCompact(child, out);
    out += QStringLiteral("</") + node.name + u'>';
}

struct Layout
{
    QString indent; // of the first level
    QString step;
    QString newline;
};

// One element a line, as deep as an element holds elements with children of their own.
void WritePretty(const Node &node, const Layout &layout, int level, QString &out)
{
    QString indent = layout.indent;
    for (int l = 0; l < level; ++l)
        indent += layout.step;
    // A term section holds only childless elements and so stays on one line, while the language
    // section around it is split into its opening tag, a line for each term section and its
    // closing tag.
    const bool deep = std::any_of(node.children.begin(), node.children.end(),
                                  [](const Node &child) { return !child.children.empty(); });
    if (!deep) {
        out += indent;
        WriteCompact(node, out);
        out += layout.newline;
        return;
    }
    Node open = node;
    open.children.clear();
    QString tags;
    WriteCompact(open, tags); // "<name ...></name>"
    // Escaping leaves no "<" in the attribute value, so the last "</" starts the element's own end
    // tag and the cut gives its opening and closing halves.
    const qsizetype close = tags.lastIndexOf(QLatin1String("</"));
    out += indent + tags.left(close) + layout.newline;
    for (const Node &child : node.children)
        WritePretty(child, layout, level + 1, out);
    out += indent + tags.mid(close) + layout.newline;
}

// The blanks before `at` when only blanks stand between the start of its line and it.
std::optional<QString> LineIndent(const QByteArray &data, qsizetype at)
{
    qsizetype from = at;
    while (from > 0 && (data[from - 1] == ' ' || data[from - 1] == '\t'))
        --from;
    if (from > 0 && data[from - 1] != '\n')
        return std::nullopt;
    return QString::fromLatin1(data.mid(from, at - from));
}

struct Insertion
{
    qsizetype at = 0;
    qsizetype replaced = 0;
    QByteArray text;
};

Insertion InsertInto(const QByteArray &data, const TbxContainer &place,
                     const std::vector<Node> &nodes)
{
    QString text;
    // Handled first because endTag is here the start of the tag itself: text inserted there would
    // land before the element.
    if (place.selfClosing) {
        // "<body/>" becomes "<body>…</body>".
        for (const Node &node : nodes)
            WriteCompact(node, text);
        text = u'>' + text + QStringLiteral("</") + place.name + u'>';
        // With "<body/>" at offset 10, end is 17, so the two bytes "/>" at 15 are replaced.
        return {place.end - 2, 2, text.toUtf8()};
    }
    const std::optional<QString> endIndent = LineIndent(data, place.endTag);
    const std::optional<QString> childIndent =
        place.lastChild >= 0 ? LineIndent(data, place.lastChild) : std::nullopt;
    // When the end tag or the last child shares its line with something else, the file does not
    // keep one element a line here, so the text goes in unbroken right before the end tag.
    if (!endIndent || (place.lastChild >= 0 && !childIndent)) {
        for (const Node &node : nodes)
            WriteCompact(node, text);
        return {place.endTag, 0, text.toUtf8()};
    }
    Layout layout;
    const QString unit = endIndent->contains(u'\t') ? QStringLiteral("\t") : QStringLiteral(" ");
    layout.indent = childIndent ? *childIndent : *endIndent + unit;
    // With the end tag indented by 4 blanks and the last child by 6, the step is 2 blanks. A child
    // indented no further than the end tag gives no step, so one unit is used.
    layout.step = layout.indent.startsWith(*endIndent) && layout.indent.size() > endIndent->size()
                      ? layout.indent.mid(endIndent->size())
                      : unit;
    // The new lines go in before the end tag's indentation, which therefore stays with the tag.
    const qsizetype lineStart = place.endTag - endIndent->size();
    layout.newline = lineStart >= 2 && data[lineStart - 2] == '\r' ? QStringLiteral("\r\n")
                                                                   : QStringLiteral("\n");
    for (const Node &node : nodes)
        WritePretty(node, layout, 0, text);
    return {lineStart, 0, text.toUtf8()};
}

} // namespace

QByteArray InsertIntoTbx(const QByteArray &data, const TbxLayout &layout,
                         const TbxAdditions &additions, QString &error)
{
    if (!layout.notEditable.isEmpty()) {
        error = layout.notEditable;
        return {};
    }
    if (!additions.concepts.empty() && layout.body.end < 0) {
        error = QStringLiteral("it has no <body> element to hold new concepts");
        return {};
    }
    const bool tbx2 = layout.tbx2;
    // The deepest addition: a term in a new concept lies four levels below the body.
    int deepest = additions.concepts.empty() ? 0 : layout.body.depth + 4;
    // What goes into each element, keyed by where it ends in the file.
    std::map<qsizetype, std::pair<const TbxContainer *, std::vector<Node>>> into;
    for (const auto &addition : additions.terms) {
        const GlossaryTerm &term = addition.second; // a lambda below takes it: no binding
        const TbxLayout::Entry &place = layout.entries.at(size_t(addition.first));
        const auto section =
            std::find_if(place.sections.begin(), place.sections.end(), [&](const auto &s) {
                return s.language.compare(term.language, Qt::CaseInsensitive) == 0;
            });
        // In a section already there, the term element lies two levels down (termSec, term). A new
        // section adds a third, so an entry at depth 4 gives 7.
        deepest = std::max(deepest, section != place.sections.end() ? section->place.depth + 2
                                                                    : place.place.depth + 3);
        if (section != place.sections.end()) {
            auto &[container, nodes] = into[section->place.end];
            container = &section->place;
            nodes.push_back(TermNode(term, tbx2));
            continue;
        }
        auto &[container, nodes] = into[place.place.end];
        container = &place.place;
        // Sections pending for this entry are searched too, so two new terms in the same new
        // language share one section.
        const auto added = std::find_if(nodes.begin(), nodes.end(),
                                        [&](const Node &n) { return n.value == term.language; });
        Node &target =
            added != nodes.end() ? *added : nodes.emplace_back(SectionNode(term.language, tbx2));
        target.children.push_back(TermNode(term, tbx2));
    }
    for (const GlossaryConcept &item : additions.concepts) {
        auto &[container, nodes] = into[layout.body.end];
        container = &layout.body;
        nodes.push_back(ConceptNode(item, tbx2));
    }
    if (deepest > TbxMaxDepth) {
        error = QStringLiteral("its elements nest too deep to take more");
        return {};
    }
    QByteArray out = data;
    // From the end backwards, so the offsets before each insertion still hold.
    for (auto it = into.rbegin(); it != into.rend(); ++it) {
        // Positions and indentation are taken from the untouched data, not from out. A section
        // ends before its entry does, so the entry's addition goes in first and the section's
        // offset still holds.
        const Insertion insertion = InsertInto(data, *it->second.first, it->second.second);
        out.replace(insertion.at, insertion.replaced, insertion.text);
    }
    return out;
}
