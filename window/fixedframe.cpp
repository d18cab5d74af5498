#include "fixedframe.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(KOERS_WITH_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#endif

void declareFixedFrame(QWidget& window) {
#if defined(KOERS_WITH_XCB) && QT_CONFIG(xcb)
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) return;
    xcb_connection_t* connection = x11->connection();
    const auto windowId = static_cast<xcb_window_t>(window.winId());

    static constexpr char name[] = "_MOTIF_WM_HINTS";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name),
                              nullptr),
        &std::free);
    if (!atom) return;

    // The five fields of the Motif hints: which of the next two are given,
    // the functions, the decorations, the input mode and a status.
    enum : std::uint32_t { functionsGiven = 1u << 0, decorationsGiven = 1u << 1 };
    enum : std::uint32_t { moveFunction = 1u << 2, closeFunction = 1u << 5 };
    enum : std::uint32_t { border = 1u << 1, title = 1u << 3, systemMenu = 1u << 4 };
    const std::uint32_t hints[5] = {functionsGiven | decorationsGiven, moveFunction | closeFunction,
                                    border | title | systemMenu, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, windowId, atom->atom, atom->atom, 32, 5,
                        hints);
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}
