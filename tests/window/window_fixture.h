#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "amountbox.h"
#include "converterwindow.h"

// The window a test case drives, made by the test's init(), and its amount
// boxes by object name: a name the window lacks stops the test at once.
class WindowFixture : public QObject {
protected:
    std::unique_ptr<ConverterWindow> window_;

    AmountBox* box(const QString& name) const {
        auto* found = window_->findChild<AmountBox*>(name);
        if (found == nullptr) qFatal("no box %s", qPrintable(name));
        return found;
    }
};
