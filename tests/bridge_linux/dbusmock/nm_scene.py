'''One Wi-Fi network as NetworkManager shows it, loaded into the networkmanager template
of python-dbusmock. The device applies DNS from the stored connection the way
NetworkManager does on every update: the chosen servers when automatic ones are
ignored, else those the network pushed (192.0.2.53, 2001:db8::53).'''

import socket

import dbus
import dbusmock

DEVICE_IFACE = 'org.freedesktop.NetworkManager.Device'
MANAGER = '/org/freedesktop/NetworkManager'
IP4 = '/org/freedesktop/NetworkManager/IP4Config/1'
IP6 = '/org/freedesktop/NetworkManager/IP6Config/1'
VPN_IP4 = '/org/freedesktop/NetworkManager/IP4Config/2'
PUSHED4 = ['192.0.2.53']
PUSHED6 = ['2001:db8::53']


def apply_dns(device):
    '''Recomputes the servers in use from the stored connection, as an update does.'''
    connection = dbusmock.get_object(device.connection_path)
    ipv4 = connection.settings.get('ipv4', {})
    ipv6 = connection.settings.get('ipv6', {})
    if ipv4.get('ignore-auto-dns', False):
        servers4 = [socket.inet_ntop(socket.AF_INET, int(v).to_bytes(4, 'little')) for v in ipv4.get('dns', [])]
    else:
        servers4 = device.pushed4
    if ipv6.get('ignore-auto-dns', False):
        servers6 = [socket.inet_ntop(socket.AF_INET6, bytes(v)) for v in ipv6.get('dns', [])]
    else:
        servers6 = PUSHED6
    data = dbus.Array([{'address': s} for s in servers4], signature='a{sv}')
    dbusmock.get_object(IP4).Set('org.freedesktop.NetworkManager.IP4Config', 'NameserverData', data)
    raw6 = dbus.Array([dbus.ByteArray(socket.inet_pton(socket.AF_INET6, s)) for s in servers6], signature='ay')
    dbusmock.get_object(IP6).Set('org.freedesktop.NetworkManager.IP6Config', 'Nameservers', raw6)


def load(mock, parameters):
    interface = str(parameters.get('interface', 'wlan0'))
    ssid = str(parameters.get('ssid', 'Home'))
    device = mock.AddWiFiDevice('dev0', interface, 100)
    crowded = parameters.get('crowded', False)
    # A crowded street: the network in use on 2.4 GHz channel 6 among nine strong
    # neighbours there, one strong and one faint on channel 1, one on 5 GHz.
    frequency = 2437 if crowded else 5180
    ap = mock.AddAccessPoint(device, 'ap0', ssid, '00:23:F8:7E:12:BB', 2, frequency, 866700, 71, 0x100)
    if crowded:
        for i in range(9):
            mock.AddAccessPoint(device, f'n{i}', f'Neighbour {i}', f'02:00:00:00:00:{i:02X}', 2,
                                2437, 54000, 60 + i, 0x100)
        mock.AddAccessPoint(device, 'f0', 'Next door', '02:00:00:00:01:00', 2, 2412, 54000, 55, 0x100)
        mock.AddAccessPoint(device, 'f1', 'Faint', '02:00:00:00:01:01', 2, 2412, 54000, 20, 0x100)
        mock.AddAccessPoint(device, 'h0', 'Upstairs', '02:00:00:00:02:00', 2, 5500, 866700, 55, 0x100)
    connection = mock.AddWiFiConnection(device, 'con0', ssid, 'wpa-psk')
    active = mock.AddActiveConnection([device], connection, ap, 'act0', 2)
    connection_obj = dbusmock.get_object(connection)
    connection_obj.settings['ipv4'] = {'method': 'auto'}
    connection_obj.settings['ipv6'] = {'method': 'auto'}

    mock.AddObject(IP4, 'org.freedesktop.NetworkManager.IP4Config', {
        'AddressData': dbus.Array([{'address': '192.0.2.10', 'prefix': dbus.UInt32(24)}], signature='a{sv}'),
        'Gateway': '192.0.2.1',
        'NameserverData': dbus.Array([], signature='a{sv}'),
    }, [])
    mock.AddObject(IP6, 'org.freedesktop.NetworkManager.IP6Config', {
        'AddressData': dbus.Array([{'address': '2001:db8::10', 'prefix': dbus.UInt32(64)}], signature='a{sv}'),
        'Gateway': 'fe80::1',
        'Nameservers': dbus.Array([], signature='ay'),
    }, [])

    device_obj = dbusmock.get_object(device)
    device_obj.AddProperty('org.freedesktop.NetworkManager.Device.Wireless', 'ActiveAccessPoint', dbus.ObjectPath(ap))
    device_obj.connection_path = connection
    device_obj.pushed4 = [str(s) for s in parameters.get('pushed4', PUSHED4)]
    device_obj.apply_dns = apply_dns
    device_obj.AddProperty(DEVICE_IFACE, 'Ip4Config', dbus.ObjectPath(IP4))
    device_obj.AddProperty(DEVICE_IFACE, 'Ip6Config', dbus.ObjectPath(IP6))
    device_obj.AddProperty(DEVICE_IFACE, 'Metered', dbus.UInt32(int(parameters.get('metered', 4))))
    reapply = 'self.apply_dns(self)'
    if parameters.get('reapplyFails', False):
        reapply = "raise dbus.exceptions.DBusException('busy', name='org.freedesktop.NetworkManager.Device.NotActive')"
    device_obj.AddMethod(DEVICE_IFACE, 'Reapply', 'a{sa{sv}}tu', '', reapply)
    # What NetworkManager does on a reconnect, a DHCP renewal or a VPN coming up.
    device_obj.AddMethod('org.freedesktop.DBus.Mock', 'Renew', '', '', 'self.apply_dns(self)')
    apply_dns(device_obj)

    manager = dbusmock.get_object(MANAGER)
    manager.AddProperty('org.freedesktop.NetworkManager', 'PrimaryConnection', dbus.ObjectPath(active))
    manager.AddProperty('org.freedesktop.NetworkManager', 'Metered', dbus.UInt32(4))

    if parameters.get('updateDenied', False):
        connection_obj.AddMethod('org.freedesktop.NetworkManager.Settings.Connection', 'Update', 'a{sa{sv}}', '',
                                 "raise dbus.exceptions.DBusException('not authorized', "
                                 "name='org.freedesktop.NetworkManager.PermissionDenied')")
    if parameters.get('vanishes', False):
        # Gone between the question and the change: the next call finds no connection.
        connection_obj.AddMethod('org.freedesktop.NetworkManager.Settings.Connection', 'GetSettings', '', 'a{sa{sv}}',
                                 'ret = self.ConnectionGetSettings(self); '
                                 f"dbusmock.get_object('{MANAGER}').RemoveWifiConnection('{device}', '{connection}')")
    if parameters.get('slow', False):
        manager.AddMethod('org.freedesktop.NetworkManager', 'GetDeviceByIpIface', 's', 'o',
                          f"__import__('time').sleep(6); ret = '{device}'")
    wired = str(parameters.get('primary', ''))
    if wired in ('ethernet', 'modem'):
        # Another device carries the primary connection: a 1 Gbit/s Ethernet card on eth0,
        # or a mobile broadband modem on wwan0.
        if wired == 'ethernet':
            other = mock.AddEthernetDevice('dev1', 'eth0', 100)
            dbusmock.get_object(other).Set('org.freedesktop.NetworkManager.Device.Wired', 'Speed', dbus.UInt32(1000))
            kind = '802-3-ethernet'
        else:
            other = '/org/freedesktop/NetworkManager/Devices/dev1'
            mock.AddObject(other, DEVICE_IFACE, {
                'DeviceType': dbus.UInt32(8), 'Interface': 'cdc-wdm0', 'IpInterface': 'wwan0',
                'State': dbus.UInt32(100), 'StateReason': (dbus.UInt32(100), dbus.UInt32(0)),
                'ActiveConnection': dbus.ObjectPath('/'), 'Managed': True,
            }, [])
            devices = manager.Get('org.freedesktop.NetworkManager', 'Devices')
            devices.append(dbus.ObjectPath(other))
            manager.Set('org.freedesktop.NetworkManager', 'Devices', devices)
            kind = 'gsm'
        profile = mock.SettingsAddConnection({'connection': {'id': 'Other', 'type': kind, 'uuid': 'other-1'}})
        other_active = mock.AddActiveConnection([other], profile, '/', 'act2', 2)
        manager.Set('org.freedesktop.NetworkManager', 'PrimaryConnection', dbus.ObjectPath(other_active))
    if parameters.get('vpn', False):
        # A VPN over the Wi-Fi is the primary connection; its tunnel has IPv4 alone, with
        # servers of its own. The Wi-Fi device keeps its own active connection.
        vpn = mock.SettingsAddConnection({'connection': {'id': 'Work', 'type': 'vpn', 'uuid': 'vpn-work'},
                                          'ipv4': {'method': 'auto'}, 'ipv6': {'method': 'ignore'}})
        vpn_active = mock.AddActiveConnection([device], vpn, '/', 'act1', 2)
        device_obj.Set(DEVICE_IFACE, 'ActiveConnection', dbus.ObjectPath(active))
        mock.AddObject(VPN_IP4, 'org.freedesktop.NetworkManager.IP4Config', {
            'AddressData': dbus.Array([{'address': '10.8.0.2', 'prefix': dbus.UInt32(24)}], signature='a{sv}'),
            'Gateway': '',
            'NameserverData': dbus.Array([{'address': '10.8.0.53'}], signature='a{sv}'),
        }, [])
        active_iface = 'org.freedesktop.NetworkManager.Connection.Active'
        dbusmock.get_object(vpn_active).AddProperty(active_iface, 'Ip4Config', dbus.ObjectPath(VPN_IP4))
        dbusmock.get_object(vpn_active).AddProperty(active_iface, 'Ip6Config', dbus.ObjectPath('/'))
        manager.Set('org.freedesktop.NetworkManager', 'PrimaryConnection', dbus.ObjectPath(vpn_active))
    if parameters.get('ipv6Only', False):
        # A network without IPv4: no address, gateway or server of that family.
        ip4 = dbusmock.get_object(IP4)
        ip4.Set('org.freedesktop.NetworkManager.IP4Config', 'AddressData', dbus.Array([], signature='a{sv}'))
        ip4.Set('org.freedesktop.NetworkManager.IP4Config', 'Gateway', '')
        ip4.Set('org.freedesktop.NetworkManager.IP4Config', 'NameserverData', dbus.Array([], signature='a{sv}'))
    if parameters.get('diesOnRead', False):
        # Restarting: the process ends in the middle of the call, without an answer.
        manager.AddMethod('org.freedesktop.NetworkManager', 'GetDeviceByIpIface', 's', 'o', "__import__('os')._exit(0)")
    if parameters.get('wrongTypes', False):
        manager.Set('org.freedesktop.NetworkManager', 'PrimaryConnection', 'not a path')
        manager.Set('org.freedesktop.NetworkManager', 'Connectivity', 'full')
        device_obj.Set(DEVICE_IFACE, 'Ip4Config', dbus.UInt32(7))
        device_obj.Set(DEVICE_IFACE, 'DeviceType', 'wifi')
