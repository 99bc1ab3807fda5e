# The program reads this output as UTF-8 whatever the console code page is, so non-ASCII
# adapter names survive.
[Console]::OutputEncoding = [System.Text.Encoding]::UTF8
$ErrorActionPreference = 'SilentlyContinue'
$route = Get-NetRoute -DestinationPrefix 0.0.0.0/0 |
  Sort-Object { $_.RouteMetric + $_.InterfaceMetric } |
  Where-Object { (Get-NetAdapter -InterfaceIndex $_.InterfaceIndex).Status -eq 'Up' } |
  Select-Object -First 1
if (-not $route) { Write-Output '{}'; exit }
$index = $route.InterfaceIndex
$adapter = Get-NetAdapter -InterfaceIndex $index
$tcpip = Get-ItemProperty -Path ('HKLM:\SYSTEM\CurrentControlSet\Services\Tcpip\Parameters\Interfaces\' + $adapter.InterfaceGuid)
$connection = Get-NetConnectionProfile -InterfaceIndex $index
$address = Get-NetIPAddress -InterfaceIndex $index -AddressFamily IPv4 | Select-Object -First 1
$servers = Get-DnsClientServerAddress -InterfaceIndex $index -AddressFamily IPv4
[pscustomobject]@{
  alias = "$($adapter.Name)"
  desc = "$($adapter.InterfaceDescription)"
  media = "$($adapter.PhysicalMediaType)"
  link = "$($adapter.LinkSpeed)"
  gw = "$($route.NextHop)"
  ip = "$($address.IPAddress)"
  dns = @($servers.ServerAddresses)
  idx = $index
  staticDns = [bool]$tcpip.NameServer
  conn = "$($connection.IPv4Connectivity)"
} | ConvertTo-Json -Compress
