#pragma once

// The store's dialogs: the reward popup and the lucky spin.
void RegisterStoreComponents();
