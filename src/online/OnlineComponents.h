#pragma once

// The community dialogs' components, by the names their templates use.
void RegisterOnlineComponents();
