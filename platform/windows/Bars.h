// The title bar and the soft-key bar, which lie over every window.
#pragma once

#include "platform/windows/Window.h"

#include <QAbstractButton>

namespace platform {

// A stretch of a bar: a text, which may be a key.
class BarPart : public QAbstractButton {
public:
    BarPart(QWidget* host, const char* name, Qt::Edge ruledEdge, Qt::Alignment alignment);

private:
    void paintEvent(QPaintEvent* event) override;

    Qt::Edge m_ruledEdge;
    Qt::Alignment m_alignment;
};

class Bars {
public:
    // The object names of the parts that can be tapped.
    static constexpr char kTitleButton[] = "title button";
    static constexpr const char* kSoftKeys[] = {"left soft key", "right soft key"};

    explicit Bars(QWidget* host);

    void Place(const QRect& host);
    void Show(const Window* front);

private:
    BarPart m_title;
    BarPart m_button;
    BarPart m_keys[2];
};

} // namespace platform
