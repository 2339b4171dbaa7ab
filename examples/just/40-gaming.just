# Recipes for games and game launchers.

# Install Steam with the recommended tweaks
[group('gaming')]
install-steam:
    @echo "Would run: flatpak install flathub com.valvesoftware.Steam"

# Install a launcher for games from other stores
[group('gaming')]
install-game-launcher:
    @echo "Would run: flatpak install flathub com.heroicgameslauncher.hgl"

# Allow the controller drivers to load at boot
[group('gaming')]
enable-controllers:
    @echo "Would add the controller udev rules"

# Show the frame-rate overlay in every game
[group('gaming')]
toggle_fps_overlay:
    @echo "Would set MANGOHUD=1 for the current user"
