// Times the spelling underline of a target pane of 5,000 characters (French, a dictionary
// of the system), against filling the same pane with its text. Run a release build on the
// offscreen platform: spellhighlightbench [characters]
#include "core/spelling/spellchecker.h"
#include "ui/spelling/spellhighlighter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double MedianMs(int runs, const std::function<void()> &run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// UI sentences with a typo now and then, in paragraphs of `paragraph` characters at most.
QString PaneText(int characters, int paragraph)
{
    const QStringList sentences = {
        QStringLiteral("Voulez-vous vraiment supprimer cette entrée ?"),
        QStringLiteral("Le fichier %s est introuvable, vérifiez le chemin."),
        QStringLiteral("&Enregistrer les modifications avant de fermer la fenêtre."),
        QStringLiteral("Impossible d'ouvrir le dossier {0} : accès refusé."),
        QStringLiteral("Les paramètres d'affichage seront apliqués au prochain démarrage."),
        QStringLiteral("Rechercher le suivant dans toutes les lignes sélectionnées.")};
    QString text;
    QString line;
    for (int i = 0; text.size() + line.size() < characters; ++i) {
        const QString &next = sentences[i % sentences.size()];
        if (!line.isEmpty() && line.size() + 1 + next.size() > paragraph) {
            text += line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + next;
    }
    return (text + line).left(characters);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int characters = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    const int runs = 21;
    for (const int paragraph : {120, 1000, characters}) {
        // Checkers of their own: the first underline asks the dictionary for every word.
        std::vector<std::shared_ptr<SpellChecker>> checkers;
        for (int i = 0; i < 7; ++i)
            if (auto checker = SpellChecker::forLanguage(1036))
                checkers.push_back(std::move(checker));
        if (checkers.empty()) {
            std::fprintf(stderr, "no French dictionary\n");
            return 1;
        }
        const QString text = PaneText(characters, paragraph);
        QPlainTextEdit pane;
        pane.resize(600, 400);
        auto *highlighter = new SpellHighlighter(pane.document());
        const double fill = MedianMs(runs, [&] { pane.setPlainText(text); });
        size_t used = 0;
        const double first =
            MedianMs(int(checkers.size()), [&] { highlighter->setChecker(checkers[used++]); });
        const double again = MedianMs(runs, [&] { highlighter->recheck(); });
        std::printf("%d characters in paragraphs of <= %d: fill %.2f ms, first underline %.2f "
                    "ms, again %.2f ms (%.2fx fill)\n",
                    int(text.size()), paragraph, fill, first, again, again / fill);
    }
    return 0;
}
