#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <optional>
#include <string>

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::community {

class CoverCache;

// A book cover at a fixed size: the image aspect-filled and clipped to corners of radius 6,
// or a faint placeholder with a closed book until (or unless) the image is there. The path is
// the service's (a path on it or a full address), resolved against the service's address.
class RemoteCoverImage : public QWidget {
    Q_OBJECT

  public:
    // `cache` defaults to the shared cover cache.
    RemoteCoverImage(AppState& state, std::optional<std::string> path, int width, int height,
                     QWidget* parent = nullptr, CoverCache* cache = nullptr);

    const std::optional<std::string>& path() const { return path_; }
    // Another path loads again (when it resolves) and shows that result; no path, or one that
    // does not resolve, keeps what is shown.
    void setPath(std::optional<std::string> path);

    // The loaded cover, or an empty image while the placeholder shows.
    const QImage& image() const { return image_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void load();
    void setImage(QImage image);
    void prepare();

    AppState& state_;
    CoverCache& cache_;
    std::optional<std::string> path_;
    QImage image_;
    // `image_` aspect-filled to the widget, made when either changes, never while painting.
    QPixmap filled_;
    // Replies to a load other than the latest are dropped.
    quint64 generation_ = 0;
    // Whether the current path was asked for since the widget was last shown.
    bool requested_ = false;
};

}  // namespace lexmoor::app::community
