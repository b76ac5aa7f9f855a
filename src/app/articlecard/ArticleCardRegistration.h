#pragma once

// Registers the screens of the article card area (the card, its tab frames and the tools it
// opens) in the screen registry. Called once at start-up.
void RegisterArticleCardScreens();
