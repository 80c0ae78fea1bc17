#pragma once

#include <QString>
#include <QTextBrowser>

class QTextDocument;

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::screens {

// One post body, read-only and selectable (mouse and keyboard), growing to its full height
// instead of scrolling: no frame, no background, no scroll bars, the text flush left and right
// and 2 px from the top and bottom. Its height for a width is the laid-out text's, rounded up,
// plus those 4 px.
//
// The body comes only through the post-body reader; a link opens in the browser through
// webURL() and the state's URL opener, never by itself, and no resource (image, stylesheet) is
// ever loaded.
class RichTextBody final : public QTextBrowser {
    Q_OBJECT

  public:
    explicit RichTextBody(AppState& state, QWidget* parent = nullptr);

    // Rebuilds the document only when the fragment differs from the one shown.
    void setFragment(const QString& html);
    const QString& fragment() const { return html_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // How often a resource was asked for (never answered): for tests.
    int resourceRequestsForTesting() const { return resourceRequests_; }
    // How often the document was built from a fragment: for tests.
    int buildsForTesting() const { return builds_; }

    // Links drawn as links (the accent colour, underlined); the reader leaves only their
    // address on anchors.
    static void styleLinks(QTextDocument& document, const QColor& colour);

    static constexpr int kVerticalInset = 2;

  protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    AppState& state_;
    QString html_;
    bool built_ = false;
    int lastHeight_ = -1;
    int resourceRequests_ = 0;
    int builds_ = 0;
};

}  // namespace lexmoor::app::screens
