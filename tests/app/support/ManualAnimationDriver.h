#pragma once

#include <QAnimationDriver>

namespace lexmoor::testing {

// Qt's animations on virtual time: installed for its lifetime (the previous driver comes back
// after), it moves every running animation only when the test calls advance().
//
//   ManualAnimationDriver driver;
//   animation.start();
//   driver.advance(150);  // exactly 150 ms later
class ManualAnimationDriver final : public QAnimationDriver {
  public:
    ManualAnimationDriver();
    ~ManualAnimationDriver() override;

    using QAnimationDriver::advance;
    // Moves virtual time forward by `milliseconds` and updates every running animation once.
    void advance(qint64 milliseconds);
    qint64 elapsed() const override { return elapsed_; }

  protected:
    void start() override;

  private:
    qint64 elapsed_ = 0;
};

}  // namespace lexmoor::testing
