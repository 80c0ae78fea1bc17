#pragma once

#include "design/Glass.h"
#include "screens/work/ProjectsModel.h"

class QAbstractButton;

namespace lexmoor::app::screens {

// "Today", "Yesterday", "Mar 5, 2026" or "Never".
QString lastActiveText(const ProjectCardData& card);

// One project on the grid: title and type, description, ring, words, target and status, the
// last session's day and the current marker or "Set current". A click outside the button
// opens the project's page; so do Return, Enter and Space on the card, which Tab reaches.
class ProjectCard final : public design::GlassSurface {
    Q_OBJECT

  public:
    static constexpr int kHeight = 190;

    ProjectCard(const ProjectCardData& card, QWidget* parent = nullptr);

    const std::string& projectID() const { return projectID_; }
    // "Set current"; null on the current project's card.
    QAbstractButton* setCurrentButton() const { return setCurrent_; }

  Q_SIGNALS:
    void opened(const std::string& projectID);
    void madeCurrent(const std::string& projectID);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::string projectID_;
    QAbstractButton* setCurrent_ = nullptr;
};

}  // namespace lexmoor::app::screens
