#pragma once
// The shop's dialog, pages and cells in the component registry.
void RegisterShopComponents();
// Script commands for trying the shop: open-shop, set-diamonds, expect-owned.
void RegisterShopScriptCommands();
