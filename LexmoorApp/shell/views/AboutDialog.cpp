#include "shell/views/AboutDialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "LicenceText.h"
#include "design/QuorvaneMark.h"
#include "design/TextStyle.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::views {

namespace {

using design::TextStyle;
using design::TextTone;

constexpr int kAboutWidth = 440;
// A copyright file is a few kilobytes; anything past this is not one and is cut.
constexpr qint64 kMostCopyrightBytes = 256 * 1024;

const char* const kFontCredits =
    "Quorvane draws with DejaVu fonts (Bitstream Vera licence for the glyphs they derive "
    "from; DejaVu's changes are in the public domain) and the Material Design Icons webfont "
    "1.6.50: the font under the SIL Open Font License 1.1, its icons under Creative Commons "
    "Attribution 4.0 International (CC BY 4.0), \u00a9 2014 Austin Andrews and \u00a9 2014 "
    "Google, Reserved Font Name \"Material Design Icons\".";

QLabel* centredLine(QLabel* label) {
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

// A rich-text link takes its colour when its text is parsed, from the application's palette
// as it was then: after a switch of scheme, or under a window set to the other scheme, the
// light scheme's deep red would stay on the dark ground. The link is written anew in the
// label's own link colour whenever its palette changes.
class LinkLabel final : public QLabel {
  public:
    LinkLabel(QString href, QString title, QWidget* parent)
        : QLabel(parent), href_(std::move(href)), title_(std::move(title)) {
        setTextFormat(Qt::RichText);
        write();
    }

  protected:
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::PaletteChange) {
            write();
        }
    }

  private:
    void write() {
        // Both parts are our own fixed texts; nothing from outside is put into the markup.
        setText(QStringLiteral("<a href=\"%1\" style=\"color: %2;\">%3</a>")
                    .arg(href_, palette().color(QPalette::Link).name(QColor::HexRgb),
                         title_.toHtmlEscaped()));
    }

    QString href_;
    QString title_;
};

}  // namespace

AboutDialog::AboutDialog(const QString& version, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("About Quorvane"));
    // Takes the scheme of the window it opens over, whatever that window sets.
    setAttribute(Qt::WA_WindowPropagation);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 20);
    layout->setSpacing(8);

    auto* mark = new design::QuorvaneMark(64, this);
    mark->setObjectName(QStringLiteral("aboutMark"));
    layout->addWidget(mark, 0, Qt::AlignHCenter);
    layout->addWidget(centredLine(label(QStringLiteral("Quorvane"), TextStyle::pageTitle,
                                        TextTone::primary, this, "aboutName")));
    // The small lines keep the full text colour: at half strength they fall below 4.5:1 on
    // the light ground, and a version or a credit is read to be quoted.
    layout->addWidget(centredLine(label(QStringLiteral("Version ") + version, TextStyle::callout,
                                        TextTone::primary, this, "aboutVersion")));
    layout->addWidget(centredLine(label(QString::fromUtf8(kSummary), TextStyle::body,
                                        TextTone::primary, this, "aboutSummary")));
    layout->addSpacing(8);
    layout->addWidget(
        centredLine(label(QStringLiteral("\u00a9 2026 The Quorvane developers. Released "
                                         "under the MIT License."),
                          TextStyle::callout, TextTone::primary, this, "aboutLicence")));
    layout->addWidget(centredLine(label(QString::fromUtf8(kFontCredits), TextStyle::footnote,
                                        TextTone::primary, this, "aboutCredits")));

    // Our own fixed text: the only markup is the link, which opens the texts here.
    auto* link =
        new LinkLabel(QStringLiteral("licences"), QStringLiteral("Licence texts\u2026"), this);
    link->setObjectName(QStringLiteral("aboutLicenceLink"));
    link->setAlignment(Qt::AlignHCenter);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    design::applyTextStyle(*link, TextStyle::callout);
    connect(link, &QLabel::linkActivated, this, [this] { showLicences(); });
    layout->addWidget(link);

    layout->addSpacing(6);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // As wide as its widest line asks, and never narrower than designed.
    setFixedWidth(std::max(kAboutWidth, layout->sizeHint().width()));
    adjustSize();
}

void AboutDialog::showLicences() {
    if (licences_.isNull()) {
        auto* dialog = new QDialog(this);
        dialog->setObjectName(QStringLiteral("licenceTexts"));
        dialog->setWindowTitle(QStringLiteral("Licence Texts"));
        dialog->setAttribute(Qt::WA_WindowPropagation);
        auto* layout = new QVBoxLayout(dialog);
        auto* text = new QPlainTextEdit(dialog);
        text->setReadOnly(true);
        // It takes the focus (the keys scroll it): a screen reader hears what it holds.
        text->setAccessibleName(dialog->windowTitle());
        text->setFont(design::monospacedFont(12));
        text->setPlainText(licenceTexts(fontCopyrightFiles()));
        layout->addWidget(text);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        layout->addWidget(buttons);
        dialog->resize(640, 520);
        licences_ = dialog;
    }
    licences_->show();
    licences_->raise();
}

std::vector<std::filesystem::path> AboutDialog::fontCopyrightFiles() {
    return {"/usr/share/doc/fonts-dejavu-core/copyright",
            "/usr/share/doc/fonts-materialdesignicons-webfont/copyright"};
}

QString AboutDialog::licenceTexts(const std::vector<std::filesystem::path>& creditFiles) {
    QString texts = QString::fromUtf8(kLicenceText).trimmed();
    for (const std::filesystem::path& path : creditFiles) {
        const QString name = QString::fromStdString(path.string());
        texts += QStringLiteral("\n\n\n") + name + QLatin1Char('\n') +
                 QString(name.size(), QChar(0x2500)) + QStringLiteral("\n\n");
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            texts += QStringLiteral(
                "Not installed here; the Debian package of the font "
                "carries it at this path.");
            continue;
        }
        texts += QString::fromUtf8(file.read(kMostCopyrightBytes)).trimmed();
    }
    return texts;
}

}  // namespace lexmoor::app::views
