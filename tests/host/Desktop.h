// A private X display, on which the real program is started and worked from outside.
#pragma once

#include "tests/support/ChildProcess.h"

#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <optional>

// Whether the condition comes true before a patient user would give up.
bool Eventually(const std::function<bool()>& condition);

class Desktop {
public:
    Desktop();
    ~Desktop();

    QString Display() const { return m_display; }
    QImage Picture() const;
    // The output of xdotool.
    QString Do(const QStringList& words) const;

    // The visible windows titled "Lumetta", and where the only one is.
    QStringList Windows() const;
    QRect WindowRect() const;

private:
    class NumberLock;

    QTemporaryDir m_folder;
    std::optional<ChildProcess> m_server;
    QString m_display;
};
