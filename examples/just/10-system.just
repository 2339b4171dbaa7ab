# Recipes that change the base system.

# Turn the automatic background updates on or off
[group('system')]
toggle-updates:
    @echo "Would enable or disable the update timer (systemctl --now enable/disable ublue-update.timer)"

# Move this machine to another release channel
[group('system')]
rebase-channel:
    @echo "Would rebase onto the {{channel}} tag of the current image"

# Rebuild the initramfs with the current kernel arguments
[group('system')]
regenerate-initramfs:
    @echo "Would run: rpm-ostree initramfs --enable"

# Pin the booted deployment so that cleanups keep it. A pinned deployment stays in the boot menu until it is unpinned again, which makes it a safe way back after an update that breaks something. Pinning takes effect at once and needs no reboot. Use it before large changes such as a rebase to another image or another release channel.
[group('system')]
pin-deployment:
    @echo "Would run: sudo ostree admin pin 0"

# Remove old deployments and cached packages
[group('system')]
clean-system:
    @echo "Would run: rpm-ostree cleanup --base --repomd"
    @echo "Would run: flatpak uninstall --unused"

# Enable the hardware video decoding drivers
[group('system')]
enable_hw_video:
    @echo "Would layer the hardware video decoding drivers"

# Add the user to the groups needed for serial devices
[group('system')]
add-user-groups:
    @echo "Would run: usermod -aG dialout $USER"

# Check the firmware for updates
[group('system')]
update-firmware:
    @echo "Would run: fwupdmgr refresh and fwupdmgr update"
