#pragma once

// Script commands around the game going to the background: pause, resume and
// wait-notifications (docs/script-format.md).
void RegisterNotificationScriptCommands();
