'''systemd-resolved's manager as far as the bridge uses it, for python-dbusmock. Link 3
has the servers 198.51.100.1 and 2001:db8::1; SetLinkDNS and RevertLink change them.'''

import dbus

BUS_NAME = 'org.freedesktop.resolve1'
MAIN_OBJ = '/org/freedesktop/resolve1'
MAIN_IFACE = 'org.freedesktop.resolve1.Manager'
SYSTEM_BUS = True

LINK = '/org/freedesktop/resolve1/link/_33'
LINK_IFACE = 'org.freedesktop.resolve1.Link'


def load(mock, _parameters):
    mock.AddObject(LINK, LINK_IFACE, {
        'DNS': dbus.Array([(dbus.Int32(2), dbus.ByteArray(bytes([198, 51, 100, 1]))),
                           (dbus.Int32(10), dbus.ByteArray(bytes.fromhex('20010db8000000000000000000000001')))],
                          signature='(iay)'),
    }, [])
    mock.AddMethods(MAIN_IFACE, [
        ('GetLink', 'i', 'o',
         f"ret = '{LINK}' if args[0] == 3 else None\n"
         "if ret is None: raise dbus.exceptions.DBusException('no link', name='org.freedesktop.resolve1.NoSuchLink')"),
        ('SetLinkDNS', 'ia(iay)', '', ''),
        ('RevertLink', 'i', '', ''),
        ('FlushCaches', '', '', ''),
    ])
