#pragma once

// Script commands for sessions against a game server: upload a shipped level
// as a challenge, wait for the server's answers, approve uploads on an
// operator listener (docs/script-format.md).
void RegisterChallengeScriptCommands();
