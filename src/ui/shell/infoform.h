#pragma once

#include <QDialog>
#include <QLabel>
#include <QUrl>

class QPushButton;

// A hyperlink label: blue underlined caption, hand cursor; a click opens its link with the
// system's handler for the link's scheme.
class TWebLabel : public QLabel
{
    Q_OBJECT

public:
    TWebLabel(const QString &caption, const QUrl &link, QWidget *parent);
    const QUrl &link() const { return m_link; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QUrl m_link;
};

// The About box.
class TInfoForm : public QDialog
{
    Q_OBJECT

public:
    TInfoForm(const QByteArray &editorVersion, QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *VersionsText = nullptr;
    TWebLabel *WebLabel1 = nullptr;
    TWebLabel *WebLabel2 = nullptr;
    QPushButton *Button1 = nullptr;

public slots:
    // OK is also the cancel button: Esc and the close box close the box as OK does.
    void reject() override { accept(); }
};
