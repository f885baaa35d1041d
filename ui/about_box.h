#pragma once

#include "fixed_dialog.h"

class QLabel;

// "Info": names the program and its version; OK or Enter closes it with the result Accepted.
class TAboutBox : public TFixedDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* programIcon_;
};
