#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>

namespace lexmoor::app::community {

class RemoteImageLoader;

// A writer's round picture: the avatar image at `url`, aspect-filled, once it has loaded;
// otherwise the initials of `name` in white on the brand gradient. Both are cut to an
// antialiased circle of diameter `size`. No address, a refused one or a failed load leaves
// the initials, silently. Images come through the loader's memory, never from files.
class AvatarView : public QWidget {
    Q_OBJECT

  public:
    // `loader` defaults to the shared loader.
    AvatarView(std::optional<std::string> url, QString name, int size, QWidget* parent = nullptr,
               RemoteImageLoader* loader = nullptr);

    void setUrl(std::optional<std::string> url);
    void setName(QString name);

    const QString& initials() const { return initials_; }
    // The loaded avatar, or an empty image while the initials show.
    const QImage& image() const { return image_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void load();
    void setImage(QImage image);

    RemoteImageLoader& loader_;
    std::optional<std::string> url_;
    QString name_;
    QString initials_;
    QImage image_;
    // `image_` filled into the circle, made when it arrives.
    QPixmap filled_;
    quint64 generation_ = 0;
    bool requested_ = false;
};

}  // namespace lexmoor::app::community
