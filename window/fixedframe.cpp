#include "fixedframe.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(KOERS_WITH_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// The Motif hints' five fields: which of the next two are given, the
// functions, the decorations, the input mode and a status. With the "all" bit
// set, a field lists what is taken away instead of what is offered.
constexpr std::size_t fieldCount = 5;
constexpr std::uint32_t allBit = 1u << 0;
constexpr std::uint32_t resizeFunction = 1u << 1;
constexpr std::uint32_t resizeHandles = 1u << 2;

void takeAway(std::uint32_t& field, std::uint32_t bit) {
    if (field & allBit)
        field |= bit;
    else
        field &= ~bit;
}

}  // namespace
#endif

void declareFixedFrame(QWidget& window) {
#if defined(KOERS_WITH_XCB) && QT_CONFIG(xcb)
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || window.minimumSize() != window.maximumSize()) return;
    xcb_connection_t* connection = x11->connection();
    const auto windowId = static_cast<xcb_window_t>(window.winId());

    static constexpr char name[] = "_MOTIF_WM_HINTS";
    const ReplyPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name),
                              nullptr),
        &std::free);
    if (!atom) return;
    const ReplyPtr<xcb_get_property_reply_t> property(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, windowId, atom->atom, atom->atom, 0, fieldCount),
            nullptr),
        &std::free);
    std::uint32_t hints[fieldCount];
    if (!property || property->format != 32 ||
        xcb_get_property_value_length(property.get()) != static_cast<int>(sizeof hints))
        return;
    std::memcpy(hints, xcb_get_property_value(property.get()), sizeof hints);
    takeAway(hints[1], resizeFunction);
    takeAway(hints[2], resizeHandles);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, windowId, atom->atom, atom->atom, 32,
                        fieldCount, hints);
    xcb_flush(connection);
#elif defined(Q_OS_WIN)
    // Windows draws a sizing border round every titled window unless it is
    // told that the window is a fixed-size one: a single frame, close only.
    // Changing the flags moves the window as if its frame had been placed where
    // its client area was: the place is given again after.
    if (window.minimumSize() == window.maximumSize()) {
        const QRect geometry = window.geometry();
        window.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
        window.setGeometry(geometry);
    }
#else
    Q_UNUSED(window);
#endif
}
