#pragma once
// The community screens' components, by the names their templates use.
void RegisterCommunityComponents();
// Their script commands (docs/script-format.md).
void RegisterCommunityScriptCommands();
