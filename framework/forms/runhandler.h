#pragma once
#include "framework/db/dberror.h"
#include "framework/ui/messages.h"

#include <stdexcept>

namespace torva::forms {

// Runs an event handler of a screen or dialog so that no error unwinds through Qt: refusals
// show their own message, database errors "产生异常:" + the server's message.
template <class F>
void runHandler(F&& handler) {
    try {
        handler();
    } catch (const db::RefusedError& e) {
        ui::warning(e.message());
    } catch (const db::DbError& e) {
        ui::warning(QStringLiteral("产生异常:") + e.message());
    } catch (const std::exception& e) {
        ui::warning(QString::fromUtf8(e.what()));
    }
}

}  // namespace torva::forms
